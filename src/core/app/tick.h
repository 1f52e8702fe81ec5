#pragma once
// The tick: the one periodic event (about 55 ms) that drives everything that
// happens over time, in a fixed order of work.
#include <functional>

namespace vt8 {

struct Program;

// Work of the tick that lives with the main window or is added later. The
// host fills in what it has; an empty hook is skipped.
struct TickHooks {
    std::function<void()> clockTriggers;  // after the clock triggers ran (the minute changed)
    std::function<void()> newDayLog;      // 00:00 with the daily-log option: the new day's log file
    std::function<void()> refreshView;    // draw from the online view's buffer
    std::function<void()> delayedStartUp; // Tick reached OpenUhr (the hook moves OpenUhr on)
    std::function<void()> goOffline;      // go offline and show it; the log failed
    // When set, takes the place of goOffline and the tick's own notice: it
    // goes offline, tells the user and continues in a new log.
    std::function<void()> logFailed;
};

// One tick: clock check, tick length, both channels, the view, the delayed
// start-up step, Tick + 1, and every 32 ticks the look at the log's health.
void RunTick(Program& p, const TickHooks& hooks);

}  // namespace vt8
