/*
 * Fills the generic tick's hooks with this program's work, runs one tick, then saves the log on
 * its regular schedule.
 */
#include "core/app/program_tick.h"

#include "core/app/log_commands.h"
#include "core/app/startup.h"
#include "core/app/tick.h"
#include "core/log/log_store.h"
#include "core/send/send_control.h"

namespace vt8 {

void ProgramTick(Program& p) {
    TickHooks hooks;
    // The minute is read from syszt when the hook fires, not when it is set.
    hooks.clockTriggers = [&p] { RunClockTriggers(p, p.av.syszt.wMinute); };
    hooks.newDayLog = [&p] { NewDayLog(p); };
    hooks.refreshView = [&p] {
        if (p.window.refreshView) p.window.refreshView();
    };
    hooks.delayedStartUp = [&p] { DelayedStartUp(p); };
    hooks.logFailed = [&p] { RecoverLog(p); };
    RunTick(p, hooks);
    LogPeriodic(p);
}

}  // namespace vt8
