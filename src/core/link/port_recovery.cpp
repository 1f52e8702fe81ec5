#include "core/link/port_recovery.h"

#include "core/app/program.h"
#include "core/foundation/catalogue.h"
#include "core/foundation/text_format.h"
#include "core/foundation/time_base.h"
#include "core/link/channel.h"
#include "core/foundation/port_io.h"
#include "core/foundation/status_codes.h"

namespace vt8 {

namespace {

constexpr int kStatusText = 432;  // + status: the status texts of entries

void NextProbe(Program& p, T_ComVar& c) {
    c.probeTick = p.av.Tick + TicksFor(kLostPortProbeSeconds, p.av.msjetick);
}

}  // namespace

void PortLost(Program& p, T_ComVar& c) {
    const int32_t number = c.bp.cnr;
    CloseChannel(p, c);
    // The channel keeps its port number: the device may come back.
    c.lost = true;
    NextProbe(p, c);
    // The status text of the port-closed entry names the port; in an entry
    // the reason follows its colon, here nothing does.
    std::string text = FormatText(Txt(p.av.TxtList, kStatusText + kStatPortClosed), {number});
    while (!text.empty() && (text.back() == ' ' || text.back() == ':')) text.pop_back();
    p.host->notice(text, NoticeSymbol::Warning, NoticeButtons::Ok);
}

void ProbeLostPort(Program& p, T_ComVar& c) {
    if (!c.lost || c.se.open || !p.einst.online || !TickReached(p.av.Tick, c.probeTick)) return;
    NextProbe(p, c);
    if (c.pCp == nullptr || !c.pCp->exists(c.bp.cnr)) return;
    // A device node that has just appeared may refuse a moment longer
    // (permissions being set): it is tried again at the next probe.
    std::string error;
    OpenPort(p, c, error);
}

}  // namespace vt8
