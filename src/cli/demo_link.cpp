/*
 * Runs the demo as a live session with nothing of the user's touched. It opens a virtual cable and
 * makes a temporary folder for data and locks. Ports 1 and 2 are mapped to the cable's two ends,
 * and the demo's start telegrams and list go into the session options. The cable, and the caller's
 * optional extra guest, are merged into one LoopGuest that RunSession's main loop serves. The
 * folder, the cable and the guest live until RunSession returns.
 */
#include "cli/demo_link.h"

#include <algorithm>
#include <iterator>

#include "cli/options.h"
#include "cli/temporary_folder.h"
#include "core/app/demo_setup.h"
#include "platform/virtual_cable.h"

namespace vt8::cli {

namespace {

// Passed to RunSession as the configuration step; it always reports success.
bool ConfigureDemo(Program& p) {
    SetUpDemo(p);
    return true;
}

// The cable's part of the main loop, then the extra guest's.
LoopGuest CableGuest(platform::VirtualCable& cable, LoopGuest* extra) {
    // The lambdas hold the cable and extra by reference and pointer, so both must outlive the
    // guest. RunDemoLink keeps them alive until RunSession returns.
    LoopGuest g;
    g.addFds = [&cable, extra](std::vector<pollfd>& fds) {
        cable.addFds(fds);
        if (extra && extra->addFds) extra->addFds(fds);
    };
    g.ready = [&cable, extra](const pollfd& fd) {
        cable.ready(fd);
        if (extra && extra->ready) extra->ready(fd);
    };
    g.msUntilDue = [&cable, extra] {
        const int own = cable.msUntilDue();
        const int theirs = extra && extra->msUntilDue ? extra->msUntilDue() : -1;
        // A negative time means nothing is due. For example, own -1 and theirs 40 give 40, and own
        // 15 and theirs 40 give 15.
        return own < 0 ? theirs : theirs < 0 ? own : std::min(own, theirs);
    };
    g.pump = [&cable, extra] {
        cable.pump();
        if (extra && extra->pump) extra->pump();
    };
    // The log flag and the end condition come only from the extra guest; without one they stay
    // empty.
    if (extra) {
        g.logged = extra->logged;
        g.done = extra->done;
    }
    return g;
}

}  // namespace

int RunDemoLink(const char* command, SessionOptions s, LoopGuest* extra) {
    TemporaryFolder folder("vantor8-demo");
    if (folder.path().empty()) return Fail(command, "cannot make a temporary folder");
    platform::VirtualCable cable;
    std::string error;
    if (!cable.open(error)) return Fail(command, error);
    s.dataDir = folder.path();
    s.lockDir = folder.path();
    // Port numbers 1 and 2 name the cable's two ends, so whatever one channel sends, the other
    // receives.
    s.portEntries = {"1=" + cable.path(0), "2=" + cable.path(1)};
    s.startTelegrams.assign(std::begin(kDemoStartTelegrams), std::end(kDemoStartTelegrams));
    s.startLists = {kDemoStartList};
    LoopGuest guest = CableGuest(cable, extra);
    return RunSession(command, s, ConfigureDemo, &guest);
}

}  // namespace vt8::cli
