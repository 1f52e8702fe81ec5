/*
 * Posted messages wait in a queue, and one-shot timers wait in a list; both are dispatched only
 * from processMessages on the main loop, due timers to onTimer first and then the queued messages
 * to onMessage. msUntilNextTimer tells that loop how long it may wait before the next timer falls
 * due. Timer due times use the 32-bit millisecond counter and are compared through signed
 * differences, so they still work when the counter wraps. notice prints each notice as one stderr
 * line, counts error notices, and answers questions from questionAnswer instead of asking.
 */
#include "cli/cli_host.h"

#include <algorithm>
#include <cstdio>

#include "cli/options.h"
#include "core/foundation/shown_text.h"

namespace vt8::cli {

void CliHost::post(HostMessage message, intptr_t wParam, intptr_t lParam) {
    queue_.push({message, wParam, lParam});
}

void CliHost::processMessages() {
    // Busy waits call this from inside a handler; messages then wait for the
    // outer loop so that a handler is never entered twice from here.
    if (dispatching_) return;
    dispatching_ = true;
    const uint32_t now = msCounter();
    // Due timers are taken out of timers_ before any onTimer runs, so a handler that starts or
    // kills timers does not disturb the walk over the list.
    std::vector<Timer> due;
    for (auto it = timers_.begin(); it != timers_.end();) {
        // The signed difference keeps the test right across a counter wrap: with due 0xFFFFFFF0
        // and now 5, the difference is 21, which is at least 0, so the timer is due.
        if (static_cast<int32_t>(now - it->due) >= 0) {
            due.push_back(*it);
            it = timers_.erase(it);
        } else {
            ++it;
        }
    }
    for (const Timer& t : due)
        if (onTimer) onTimer(t.id, t.tag);
    queue_.drain([this](const PostedMessage& m) {
        if (onMessage) onMessage(m.message, m.wParam, m.lParam);
    });
    dispatching_ = false;
}

uint32_t CliHost::startOneShot(uint32_t delayMs, intptr_t tag) {
    const uint32_t id = nextTimerId_++;
    // When the counter wraps to 0 it moves on to 1, so this function never returns 0 as an id.
    if (nextTimerId_ == 0) nextTimerId_ = 1;
    timers_.push_back({id, msCounter() + delayMs, tag});
    return id;
}

void CliHost::killOneShot(uint32_t id) {
    // Every timer with this id is removed; an id that has already fired or is unknown changes
    // nothing.
    timers_.erase(std::remove_if(timers_.begin(), timers_.end(),
                                 [id](const Timer& t) { return t.id == id; }),
                  timers_.end());
}

uint32_t CliHost::msUntilNextTimer(uint32_t cap) {
    const uint32_t now = msCounter();
    uint32_t wait = cap;
    for (const Timer& t : timers_) {
        // A timer already past due gives 0, so the loop does not wait at all; with cap 1000 and
        // one timer due in 250 ms, the result is 250.
        const int32_t left = static_cast<int32_t>(t.due - now);
        wait = std::min<uint32_t>(wait, left > 0 ? static_cast<uint32_t>(left) : 0);
    }
    return wait;
}

NoticeAnswer CliHost::notice(const std::string& text, NoticeSymbol symbol, NoticeButtons buttons) {
    const char* kind = symbol == NoticeSymbol::Error     ? "error"
                       : symbol == NoticeSymbol::Warning ? "warning"
                                                         : "note";
    if (symbol == NoticeSymbol::Error) ++errorNotices;
    // One line per notice, so that scripts can take it as the error message:
    // the catalogue's line breaks become blanks.
    std::string plain;
    // The whole text is looked up, so only an exact catalogue text is replaced by the command
    // line's wording.
    const auto own = ownWords.find(text);
    for (char c : own == ownWords.end() ? text : own->second) {
        if (c == '\r') continue;
        if (c == '\n') {
            // Runs of line breaks become one blank, and a break at the start adds none: "a\r\n\nb"
            // becomes "a b".
            if (!plain.empty() && plain.back() != ' ') plain += ' ';
        } else {
            plain += c;
        }
    }
    while (!plain.empty() && plain.back() == ' ') plain.pop_back();
    // File names and texts in a notice come from outside.
    std::fprintf(stderr, "%s: %s: %s\n", ProgramName(), kind, ShownName(plain, 4000).c_str());
    switch (buttons) {
        case NoticeButtons::Ok: return NoticeAnswer::Ok;
        case NoticeButtons::OkCancel:
            // For OkCancel, questionAnswer Ok or Yes gives Ok, and anything else gives Cancel.
            return questionAnswer == NoticeAnswer::Ok || questionAnswer == NoticeAnswer::Yes ? NoticeAnswer::Ok
                                                                                              : NoticeAnswer::Cancel;
        case NoticeButtons::YesNo:
            return questionAnswer == NoticeAnswer::Ok || questionAnswer == NoticeAnswer::Yes ? NoticeAnswer::Yes
                                                                                              : NoticeAnswer::No;
        case NoticeButtons::YesNoCancel:
            // For YesNoCancel, Ok is mapped to Yes, and every other answer is passed on as it is;
            // the default No gives No.
            return questionAnswer == NoticeAnswer::Ok ? NoticeAnswer::Yes : questionAnswer;
    }
    return NoticeAnswer::Ok;
}

}  // namespace vt8::cli
