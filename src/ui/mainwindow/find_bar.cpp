/*
 * Runs one log search at a time over LogSearch. find starts it with SearchStart and runs a first
 * step at once; only if the search is still running does a zero-interval timer keep calling step,
 * with the progress bar and Cancel shown. step hands adaptive batches to SearchStep, and finish
 * either writes a status text or passes the found entry to showEntry. An active timer is what
 * marks a running search, and cancel, running and Escape all test it. The status is kept as a
 * catalogue number so that applyTexts can show it again in another language.
 */
#include "ui/mainwindow/find_bar.h"

#include <QApplication>
#include <QCheckBox>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <algorithm>

#include "ui/common/catalogue_controls.h"
#include "ui/common/qt_text.h"

namespace vt8::ui {

namespace {

constexpr int kTextLabel = 1403;
constexpr int kTextRegex = 1404;
constexpr int kTextCase = 1405;
constexpr int kTextNext = 1406;
constexpr int kTextPrevious = 1407;
constexpr int kTextNotFound = 1408;
constexpr int kTextBadRegex = 1409;
constexpr int kTextWrappedToStart = 1410;
constexpr int kTextWrappedToEnd = 1411;
constexpr int kTextClose = 1412;
constexpr int kTextFieldHint = 1413;
constexpr int kTextCancelled = 1414;
constexpr int kTextCancel = 677;

// A step matches batches of entries on both cores until half its time is
// used; a batch's size follows the time it takes, so that it stays near the
// other half. So no step takes much more than kStepNs (the window answers
// between steps), whatever an entry costs to format, and a small log is
// searched in one.
constexpr qint64 kStepNs = 8'000'000;
// Every search starts at 256 entries per batch; a batch never drops below 1 or grows past 65536.
constexpr int kFirstBatch = 256;
constexpr int kMinBatch = 1;
constexpr int kMaxBatch = 1 << 16;

}  // namespace

FindBar::FindBar(Program& p, QWidget* parent) : QWidget(parent), p_(p) {
    setObjectName("findBar");
    auto* row = new QHBoxLayout(this);
    row->setContentsMargins(4, 2, 4, 2);
    label_ = new QLabel(this);
    field_ = new QLineEdit(this);
    field_->setObjectName("sfFind");
    field_->setClearButtonEnabled(true);
    label_->setBuddy(field_);
    previous_ = new QPushButton(this);
    previous_->setObjectName("btnFindPrev");
    next_ = new QPushButton(this);
    next_->setObjectName("btnFindNext");
    regex_ = new QCheckBox(this);
    regex_->setObjectName("chbRegex");
    case_ = new QCheckBox(this);
    case_->setObjectName("chbCase");
    progress_ = new QProgressBar(this);
    progress_->setRange(0, 100);
    progress_->setTextVisible(false);
    progress_->setMaximumWidth(fontMetrics().averageCharWidth() * 16);
    cancel_ = new QPushButton(this);
    cancel_->setObjectName("btnFindCancel");
    status_ = new QLabel(this);
    status_->setObjectName("lblFindStatus");
    close_ = new QToolButton(this);
    close_->setObjectName("btnFindClose");
    close_->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    close_->setAutoRaise(true);
    row->addWidget(label_);
    row->addWidget(field_, 1);
    row->addWidget(previous_);
    row->addWidget(next_);
    row->addWidget(regex_);
    row->addWidget(case_);
    row->addWidget(progress_);
    row->addWidget(cancel_);
    row->addWidget(status_);
    row->addWidget(close_);
    progress_->hide();
    cancel_->hide();
    timer_.setInterval(0);
    connect(&timer_, &QTimer::timeout, this, &FindBar::step);
    connect(next_, &QPushButton::clicked, this, [this] { find(false); });
    connect(previous_, &QPushButton::clicked, this, [this] { find(true); });
    connect(cancel_, &QPushButton::clicked, this, &FindBar::cancel);
    // Enter searches forward, Shift+Enter backward.
    connect(field_, &QLineEdit::returnPressed, this, [this] {
        find((QApplication::keyboardModifiers() & Qt::ShiftModifier) != 0);
    });
    // Any edit clears the old result, so it is not read as the result for the new text.
    connect(field_, &QLineEdit::textEdited, this, [this] { setStatus(0); });
    // Closing first ends a running search; the Cancelled status that cancel sets is cleared on the
    // next line.
    connect(close_, &QToolButton::clicked, this, [this] {
        cancel();
        setStatus(0);
        hide();
        if (closed) closed();
    });
    applyTexts();
}

void FindBar::applyTexts() {
    const TextList& t = p_.av.TxtList;
    label_->setText(QTxt(t, kTextLabel));
    field_->setToolTip(QTxt(t, kTextFieldHint));
    SetButtonText(next_, t, kTextNext);
    SetButtonText(previous_, t, kTextPrevious);
    SetButtonText(regex_, t, kTextRegex);
    SetButtonText(case_, t, kTextCase);
    SetButtonText(cancel_, t, kTextCancel);
    close_->setToolTip(QTxt(t, kTextClose));
    // Shows the kept status number again in the current language; 0 means no status.
    status_->setText(statusText_ ? QTxt(t, statusText_) : QString());
}

void FindBar::setStatus(int textNumber) {
    statusText_ = textNumber;
    status_->setText(textNumber ? QTxt(p_.av.TxtList, textNumber) : QString());
}

void FindBar::open() {
    show();
    field_->setFocus(Qt::ShortcutFocusReason);
    field_->selectAll();
}

void FindBar::find(bool backward) {
    // An empty field only opens the bar for typing; nothing is searched.
    if (field_->text().isEmpty()) {
        open();
        return;
    }
    show();
    // A search still running is ended before search_ is reused, and its Cancelled status is
    // cleared on the next line.
    cancel();
    setStatus(0);
    const SearchOptions o{.regex = regex_->isChecked(), .matchCase = case_->isChecked(), .backward = backward};
    if (!SearchStart(p_, search_, S(field_->text()), o)) {
        setStatus(search_.state == SearchState::BadPattern ? kTextBadRegex : kTextNotFound);
        return;
    }
    // A small log is searched at once; a large one shows its progress.
    batch_ = kFirstBatch;
    step();
    // If the first step already reached a result, step has called finish, and no progress is
    // shown.
    if (search_.state != SearchState::Running) return;
    progress_->setValue(SearchPercent(search_));
    progress_->show();
    cancel_->show();
    timer_.start();
}

void FindBar::step() {
    if (p_.einst.ausgonl) {  // the view went online: nothing left to show a result in
        cancel();
        return;
    }
    QElapsedTimer clock;
    clock.start();
    // With kStepNs at 8 ms, the loop runs until 4 ms are used; a batch under 2 ms doubles and one
    // over 6 ms halves. If 256 entries take 0.5 ms, batches go 256 (0.5 ms), 512 (1 ms), 1024 (2
    // ms, not under 2, so kept) and 1024 again; the step ends at 5.5 ms and keeps 1024 for the
    // next one.
    for (qint64 used = 0; used < kStepNs / 2 && search_.state == SearchState::Running;) {
        SearchStep(p_, search_, batch_);
        const qint64 ns = clock.nsecsElapsed() - used;
        if (ns < kStepNs / 4) batch_ = std::min(batch_ * 2, kMaxBatch);
        else if (ns > kStepNs * 3 / 4) batch_ = std::max(batch_ / 2, kMinBatch);
        used += ns;
    }
    progress_->setValue(SearchPercent(search_));
    if (search_.state != SearchState::Running) finish();
}

void FindBar::finish() {
    timer_.stop();
    progress_->hide();
    cancel_->hide();
    // Any state other than Found, that is not found or a bad pattern, leaves only a status text.
    if (search_.state != SearchState::Found) {
        setStatus(search_.state == SearchState::BadPattern ? kTextBadRegex : kTextNotFound);
        return;
    }
    // A wrapped search still shows its entry; the status tells which end the search continued
    // from.
    if (search_.wrapped) setStatus(search_.options.backward ? kTextWrappedToEnd : kTextWrappedToStart);
    if (showEntry) showEntry(search_.found);
}

void FindBar::cancel() {
    // Only a running search is cancelled; otherwise nothing changes, so find and close can call
    // this without leaving a Cancelled status.
    if (!timer_.isActive()) return;
    timer_.stop();
    SearchCancel(search_);
    progress_->hide();
    cancel_->hide();
    setStatus(kTextCancelled);
}

void FindBar::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape) {
        // Escape first stops a running search; a second Escape closes the bar through the close
        // button's handler.
        if (running()) {
            cancel();
        } else {
            close_->click();
        }
        return;
    }
    QWidget::keyPressEvent(e);
}

}  // namespace vt8::ui
