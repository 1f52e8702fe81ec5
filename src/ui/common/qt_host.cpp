/*
 * Runs the engine's host services on the Qt event loop. Posted messages go into a queue that a
 * queued call drains; one-shot timers are QTimers keyed by id; notices become message boxes.
 * Delivery is held back while a handler is dispatching or a question is open (paused_), and timers
 * that fire meanwhile wait in firedWhilePaused_ and are delivered first on the next drain.
 * Informational notices queue up and show one after another as window-modal boxes, while questions
 * block in exec() until answered.
 */
#include "ui/common/qt_host.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QWidget>

#include "core/foundation/shown_text.h"
#include "ui/common/qt_text.h"

namespace vt8::ui {

namespace {

QMessageBox::Icon IconOf(NoticeSymbol s) {
    switch (s) {
        case NoticeSymbol::Information: return QMessageBox::Information;
        case NoticeSymbol::Warning: return QMessageBox::Warning;
        case NoticeSymbol::Error: return QMessageBox::Critical;
        case NoticeSymbol::Question: return QMessageBox::Question;
    }
    // Reached only for a value outside the listed symbols.
    return QMessageBox::NoIcon;
}

QMessageBox::StandardButtons ButtonsOf(NoticeButtons b) {
    switch (b) {
        case NoticeButtons::Ok: return QMessageBox::Ok;
        case NoticeButtons::OkCancel: return QMessageBox::Ok | QMessageBox::Cancel;
        case NoticeButtons::YesNo: return QMessageBox::Yes | QMessageBox::No;
        case NoticeButtons::YesNoCancel: return QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
    }
    return QMessageBox::Ok;
}

NoticeAnswer AnswerOf(int button) {
    switch (button) {
        case QMessageBox::Yes: return NoticeAnswer::Yes;
        case QMessageBox::No: return NoticeAnswer::No;
        case QMessageBox::Cancel: return NoticeAnswer::Cancel;
        // Any other button counts as Ok.
        default: return NoticeAnswer::Ok;
    }
}

}  // namespace

QtHost::QtHost() = default;

void QtHost::post(HostMessage message, intptr_t wParam, intptr_t lParam) {
    queue_.push({message, wParam, lParam});
    requestDrain();
}

void QtHost::requestDrain() {
    // exchange returns the previous flag, so however many posts arrive, only one queued drain is
    // pending at a time.
    if (!drainQueued_.exchange(true)) QMetaObject::invokeMethod(this, &QtHost::drainPosted, Qt::QueuedConnection);
}

void QtHost::drainPosted() {
    // Cleared before processing, so a post made by a handler queues a fresh drain.
    drainQueued_ = false;
    processMessages();
}

void QtHost::processMessages() {
    // Busy waits call this from inside a handler; a handler is never entered
    // twice from here, and nothing runs while a question waits for its answer.
    if (dispatching_ || paused_ > 0) return;
    dispatching_ = true;
    std::vector<std::pair<uint32_t, intptr_t>> fired;
    // The list is swapped out, so timers firing during these callbacks collect in a fresh list for
    // the next drain.
    fired.swap(firedWhilePaused_);
    for (const auto& [id, tag] : fired)
        if (onTimer) onTimer(id, tag);
    queue_.drain([this](const PostedMessage& m) {
        if (onMessage) onMessage(m.message, m.wParam, m.lParam);
    });
    dispatching_ = false;
}

uint32_t QtHost::startOneShot(uint32_t delayMs, intptr_t tag) {
    const uint32_t id = nextTimerId_++;
    // When the counter wraps, it skips 0 and goes to 1.
    if (nextTimerId_ == 0) nextTimerId_ = 1;
    auto* t = new QTimer(this);
    t->setSingleShot(true);
    t->setTimerType(Qt::PreciseTimer);
    connect(t, &QTimer::timeout, this, [this, id] {
        auto it = timers_.find(id);
        // A killed timer has no entry left, so a late timeout is ignored.
        if (it == timers_.end()) return;
        const intptr_t firedTag = it->second.second;
        // deleteLater is used because the call runs inside this timer's own signal.
        it->second.first->deleteLater();
        timers_.erase(it);
        if (paused_ > 0 || dispatching_) {
            firedWhilePaused_.push_back({id, firedTag});
            // While only dispatching, a drain is requested; while paused, ask takes care of it.
            if (!paused_) requestDrain();
            return;
        }
        if (onTimer) onTimer(id, firedTag);
    });
    timers_[id] = {t, tag};
    t->start(static_cast<int>(delayMs));
    return id;
}

void QtHost::killOneShot(uint32_t id) {
    auto it = timers_.find(id);
    if (it != timers_.end()) {
        it->second.first->stop();
        it->second.first->deleteLater();
        timers_.erase(it);
    }
    // Also drops a fire that is still waiting, so a killed timer is not delivered later.
    std::erase_if(firedWhilePaused_, [id](const auto& f) { return f.first == id; });
}

NoticeAnswer QtHost::notice(const std::string& text, NoticeSymbol symbol, NoticeButtons buttons) {
    const ShownNotice n{text, symbol, buttons};
    shown.push_back(n);
    // Every notice is recorded in `shown` first; when the answer hook is set, it replies instead
    // of any box.
    if (answer) return answer(n);
    if (buttons != NoticeButtons::Ok) return ask(n);
    // It only informs: shown once the engine call that raised it has returned.
    notices_.push_back(n);
    // noticeOpen_ keeps a single chain of boxes going; each finished box queues the next one.
    if (!noticeOpen_) QMetaObject::invokeMethod(this, &QtHost::showNextNotice, Qt::QueuedConnection);
    noticeOpen_ = true;
    return NoticeAnswer::Ok;
}

static QMessageBox* MakeBox(QWidget* parent, const ShownNotice& n, const std::function<QPoint()>& place) {
    // Names in the text come from outside: no raw control bytes, no box as
    // wide as a 255-character name.
    auto* box = new QMessageBox(IconOf(n.symbol), QApplication::applicationName(), Q(ShownMessage(n.text)),
                                ButtonsOf(n.buttons), parent);
    // The place function is used only when the box has a parent.
    if (parent && place) {
        box->adjustSize();
        box->move(place());
    }
    return box;
}

void QtHost::showNextNotice() {
    if (notices_.empty()) {
        noticeOpen_ = false;
        return;
    }
    const ShownNotice n = notices_.front();
    notices_.pop_front();
    noticeOpen_ = true;
    QMessageBox* box = MakeBox(dialogParent, n, noticePlace);
    // The box opens without blocking, so it deletes itself when closed.
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->setWindowModality(Qt::WindowModal);
    connect(box, &QMessageBox::finished, this, [this] {
        QMetaObject::invokeMethod(this, &QtHost::showNextNotice, Qt::QueuedConnection);
    });
    box->open();
}

void QtHost::showWaitingNotices() {
    while (!notices_.empty()) {
        // Each waiting notice is shown in turn, blocking, without a parent or placement.
        QMessageBox* box = MakeBox(nullptr, notices_.front(), nullptr);
        notices_.pop_front();
        box->exec();
        delete box;
    }
    noticeOpen_ = false;
}

NoticeAnswer QtHost::ask(const ShownNotice& n) {
    // The caller needs the answer to go on; the engine stays still meanwhile.
    ++paused_;
    // pauseChanged fires only on the step from 0 to 1 and back to 0, so nested questions signal
    // once.
    if (paused_ == 1) emit pauseChanged(true);
    QMessageBox* box = MakeBox(dialogParent, n, noticePlace);
    const int button = box->exec();
    delete box;
    --paused_;
    if (paused_ == 0) {
        emit pauseChanged(false);
        // Messages and timer fires held back during the question are delivered now.
        if (!queue_.empty() || !firedWhilePaused_.empty()) requestDrain();
    }
    return AnswerOf(button);
}

}  // namespace vt8::ui
