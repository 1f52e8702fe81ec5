#pragma once
// What the engine needs from the program around it. The desktop window, the
// command-line program and the test host each implement it; the engine never
// calls a toolkit directly.
#include <cstdint>
#include <string>

#include "core/foundation/clock.h"

namespace vt8 {

// Messages posted to the host's main loop; the host hands them back to the
// engine in order, on the main thread.
enum class HostMessage : int {
    EngineStep = 1027,     // wParam: channel number 1 or 2 (send engine step)
    ViewRebuild = 1028,    // wParam: rebuild code of the view
    LanguageReload = 1030,
    ListProgress = 1034,   // after each pass of a send list; wParam: list slot 1..12, lParam: its hwnd
};

enum class NoticeSymbol { Information, Warning, Error, Question };
enum class NoticeButtons { Ok, OkCancel, YesNo, YesNoCancel };
enum class NoticeAnswer { Ok, Cancel, Yes, No };

class Host : public Clock {
public:
    // Queues a message for the main loop; safe to call from another thread.
    virtual void post(HostMessage message, intptr_t wParam, intptr_t lParam) = 0;
    // Lets the main loop run what is pending (busy waits keep the program alive).
    virtual void processMessages() = 0;
    // Starts a one-shot timer that fires once after delayMs on the main loop
    // thread and calls the engine's timer hook with its id; returns the id (never 0).
    virtual uint32_t startOneShot(uint32_t delayMs, intptr_t tag) = 0;
    virtual void killOneShot(uint32_t id) = 0;
    // Shows a notice or asks a question and returns the answer.
    virtual NoticeAnswer notice(const std::string& text, NoticeSymbol symbol,
                                NoticeButtons buttons) = 0;
};

}  // namespace vt8
