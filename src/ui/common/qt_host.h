#pragma once
// The desktop program's host of the engine. Messages the engine posts and its
// one-shot timers come back on the Qt main loop; notices that only inform are
// shown from the main loop after the engine call that raised them has
// returned; questions are asked at once, and while one is open the engine is
// paused: nothing (tick, port data, posted step) enters it until the answer.
#include <QObject>
#include <QPoint>
#include <QTimer>
#include <atomic>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "core/foundation/host.h"
#include "core/foundation/message_queue.h"
#include "platform/system_clock.h"

class QWidget;

namespace vt8::ui {

struct ShownNotice {
    std::string text;
    NoticeSymbol symbol;
    NoticeButtons buttons;
};

class QtHost : public QObject, public Host {
    Q_OBJECT
public:
    QtHost();

    uint32_t msCounter() override { return clock_.msCounter(); }
    SystemTime localTime() override { return clock_.localTime(); }
    void sleepMs(uint32_t ms) override { clock_.sleepMs(ms); }

    void post(HostMessage message, intptr_t wParam, intptr_t lParam) override;
    void processMessages() override;
    uint32_t startOneShot(uint32_t delayMs, intptr_t tag) override;
    void killOneShot(uint32_t id) override;
    NoticeAnswer notice(const std::string& text, NoticeSymbol symbol, NoticeButtons buttons) override;

    // Where posted messages and fired timers go (the engine's dispatcher).
    std::function<void(HostMessage, intptr_t, intptr_t)> onMessage;
    std::function<void(uint32_t id, intptr_t tag)> onTimer;

    // The window dialogs belong to, and the top-left corner for a message
    // dialog in screen coordinates (the main window supplies both).
    QWidget* dialogParent = nullptr;
    std::function<QPoint()> noticePlace;

    // Tests answer in place of a person: called for every notice and
    // question, at once, instead of showing a dialog.
    std::function<NoticeAnswer(const ShownNotice&)> answer;
    // Every notice and question so far, in order.
    std::vector<ShownNotice> shown;

    // Shows the notices still waiting, one after the other, at once: for a
    // start-up that ends before the main loop runs.
    void showWaitingNotices();

    // True while a question is open: the window lets nothing into the engine.
    bool enginePaused() const { return paused_ > 0; }

signals:
    // The engine was paused or may run again (ports and tick follow it).
    void pauseChanged(bool paused);

private:
    void requestDrain();
    void drainPosted();
    void showNextNotice();
    NoticeAnswer ask(const ShownNotice& n);

    platform::SystemClock clock_;
    MessageQueue queue_;                   // post() may come from another thread
    std::atomic<bool> drainQueued_{false};  // a drain waits on the main loop
    bool dispatching_ = false;
    int paused_ = 0;
    std::map<uint32_t, std::pair<QTimer*, intptr_t>> timers_;
    std::vector<std::pair<uint32_t, intptr_t>> firedWhilePaused_;
    uint32_t nextTimerId_ = 1;
    std::deque<ShownNotice> notices_;
    bool noticeOpen_ = false;
};

}  // namespace vt8::ui
