/*
 * Runs one timer tick: the clock check, the tick length measurement, both channels, the view
 * refresh and the delayed start-up hook, in that order, and then counts Tick up. Empty hooks are
 * skipped through Call.
 */
#include "core/app/tick.h"

#include "core/app/program.h"
#include "core/foundation/catalogue.h"
#include "core/foundation/time_base.h"
#include "core/link/channel.h"
#include "core/send/send_control.h"

namespace vt8 {

namespace {

constexpr int kTextLogFailed = 1202;

void Call(const std::function<void()>& hook) {
    if (hook) hook();
}

void CheckClock(Program& p, const TickHooks& hooks) {
    const bool dailyLog = p.einst.opt[kOptDailyLog];
    // Reads the clock only when online, only on even ticks, and only when clock triggers or the
    // daily log need it.
    if (!p.einst.online || p.av.Tick % 2 != 0 || !(p.av.anstzeit || dailyLog)) return;
    p.av.syszt = p.host->localTime();
    // av.min holds the last minute handled, so the triggers run once per change of minute.
    if (p.av.syszt.wMinute == p.av.min) return;
    p.av.min = p.av.syszt.wMinute;
    if (p.av.anstzeit) {
        RunClockTriggers(p, p.av.min);
        Call(hooks.clockTriggers);
    }
    if (dailyLog && p.av.syszt.wHour == 0 && p.av.syszt.wMinute == 0) Call(hooks.newDayLog);
}

void MeasureTick(Program& p) {
    // Measures once every 256 ticks, for example at Tick 0, 256 and 512.
    if ((p.av.Tick & 255) != 0) return;
    if (p.einst.online) p.timeBase.QuickSync(*p.host);
    const int32_t d = static_cast<int32_t>(MsOfDay(p.host->localTime()));
    MeasureTickLength(p.av.Tick, d, p.av.mstag, p.av.msjetick);
}

}  // namespace

void RunTick(Program& p, const TickHooks& hooks) {
    CheckClock(p, hooks);
    MeasureTick(p);
    ChannelTick(p, p.com1);
    ChannelTick(p, p.com2);
    Call(hooks.refreshView);
    if (p.av.Tick == p.av.OpenUhr) Call(hooks.delayedStartUp);
    ++p.av.Tick;
    // This check comes after the increment, so it fires every 32 ticks at Tick 5, 37, 69 and so
    // on.
    if (p.av.Tick % 32 == 5 && p.einst.online && p.av.logerr) {
        if (hooks.logFailed) {
            p.av.logerr = false;  // so that a failure of the new log is seen
            hooks.logFailed();
        } else {
            Call(hooks.goOffline);
            p.host->notice(Txt(p.av.TxtList, kTextLogFailed), NoticeSymbol::Error, NoticeButtons::Ok);
            p.av.logerr = false;
        }
    }
}

}  // namespace vt8
