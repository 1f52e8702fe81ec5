#include "extcap/live_capture.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "cli/demo_link.h"
#include "cli/options.h"
#include "cli/pcap_export.h"
#include "cli/port_listing.h"
#include "cli/stop_signal.h"
#include "cli/temporary_folder.h"
#include "core/foundation/status_codes.h"
#include "extcap/capture_output.h"
#include "extcap/control_pipe.h"
#include "extcap/dump_interfaces.h"
#include "platform/system_clock.h"

namespace vt8::dump {

namespace {

using cli::Fail;

// How often the Log button's window gets the counts.
constexpr uint32_t kCountsEveryMs = 10000;

// Frames written so far, per direction 1..4 (E1, S1, E2, S2), and those with a status below sound.
struct FrameCounts {
    std::array<uint64_t, 5> frames{};
    uint64_t defective = 0;
};

// Where a capture keeps the program's own files: in memory when the user has
// a runtime folder (a tmpfs). Without --log its log is thrown away at the end,
// and the syncs of a log on a disk would hold frames up on their way.
std::filesystem::path PrivateBase() {
    const char* runtime = std::getenv("XDG_RUNTIME_DIR");
    std::error_code ec;
    if (runtime && runtime[0] == '/' && std::filesystem::is_directory(runtime, ec)) return runtime;
    return std::filesystem::temp_directory_path(ec);
}

std::string CountsText(const FrameCounts& c) {
    static const char* const names[] = {"E1", "S1", "E2", "S2"};
    std::string text = "frames:";
    for (int ek = 1; ek <= 4; ++ek) text += std::string(" ") + names[ek - 1] + " " + std::to_string(c.frames[ek]);
    return text + ", defective " + std::to_string(c.defective) + "\n";
}

std::string LineText(const DumpRequest& r, const DumpInterface& i, const std::string& second) {
    if (i.port == 0) return "Vantor8 demo link: central station and outstation on a virtual cable\n";
    const cli::SessionOptions& s = r.session;
    static const char* const parities[] = {"none", "odd", "even", "mark", "space"};
    static const char* const roles[] = {"listening only", "central station", "outstation"};
    const int role = s.line.function.value_or(0);
    std::string text = std::string(roles[role]) + " on " + i.device + " (port " + std::to_string(i.port) + ")";
    if (!second.empty()) text += " and " + second;
    text += ": mode " + std::to_string(s.mode.prot.value_or(kDefaultMode));
    if (s.mode.prot.value_or(kDefaultMode) == 2)
        text += ", " + std::to_string(s.line.baud.value_or(kDefaultBaud)) + " bit/s, parity " +
                parities[s.line.parity.value_or(kDefaultParity)] + ", " +
                std::to_string(s.line.dataBits.value_or(kDefaultDataBits)) + " data bits, " +
                std::to_string(s.line.stopBits.value_or(kDefaultStopBits)) + " stop bit(s)";
    else
        text += " (line interface), Hd " + std::to_string(s.line.hd.value_or(kDefaultHd));
    text += std::string(", station byte ") + (s.line.stationByte.value_or(kDefaultStationByte) ? "on" : "off");
    if (role != 0) text += ", stations " + s.line.stations.value_or(kDefaultStations);
    return text + "\n";
}

}  // namespace

int RunCapture(const DumpRequest& r) {
    if (r.captureFilter && !r.captureFilter->empty())
        return Fail("", "capture filters are not supported: use a display filter such as vantor8.station == 3",
                    cli::kExitUsage);
    std::vector<std::string> problems;
    const platform::PortMap map = cli::UsersPortMap("", problems);
    for (const std::string& p : problems) Fail("", "warning: " + p, 0);
    const std::optional<DumpInterface> interface = FindInterface(r.interface, map);
    if (!interface) return Fail("", r.interface + ": no such interface (see --extcap-interfaces)", cli::kExitUsage);
    std::string second;
    if (r.secondPort && *r.secondPort > 0) {
        second = map.device(*r.secondPort);
        if (interface->port == 0) return Fail("", "--com2: the demo link has its own ports", cli::kExitUsage);
        if (second.empty()) return Fail("", "--com2: port " + std::to_string(*r.secondPort) + " has no device", cli::kExitUsage);
    }

    cli::CatchStopSignals();  // also while the fifo waits for its reader
    CaptureOutput out;
    std::string error;
    if (!out.open(r.fifo, error)) return Fail("", error);
    ControlPipes control;
    if (!control.open(r.controlIn, r.controlOut, error)) return Fail("", error);
    cli::PcapBuilder pcap;
    out.write(pcap.takeBytes());  // the global header: Wireshark knows the link type at once
    control.send(kControlLog, ControlCommand::Set, LineText(r, *interface, second));
    control.send(kControlLog, ControlCommand::StatusbarMessage, "vantor8dump: " + LineText(r, *interface, second));

    FrameCounts counts;
    platform::SystemClock clock;
    uint32_t countsAt = clock.msCounter();
    cli::LoopGuest guest;
    guest.addFds = [&](std::vector<pollfd>& fds) {
        out.addFd(fds);
        control.addFd(fds);
    };
    guest.ready = [&](const pollfd& fd) {
        out.ready(fd);
        control.ready(fd);
    };
    guest.pump = [&] {
        control.pump();
        if (clock.msCounter() - countsAt >= kCountsEveryMs) {
            countsAt = clock.msCounter();
            control.send(kControlLog, ControlCommand::Add, CountsText(counts));
        }
    };
    guest.logged = [&](const T_Telegramm& te) {
        if (!pcap.add(te)) return;
        // Each frame goes out as it is logged, not with the next tick.
        out.write(pcap.bytes());
        pcap.clearBytes();
        if (te.ek >= 1 && te.ek <= 4) ++counts.frames[te.ek];
        if (te.stat < kStatSound) ++counts.defective;
    };
    guest.done = [&] { return out.ended() || control.ended(); };

    cli::SessionOptions s = r.session;
    s.print = false;
    s.summary = false;
    s.statusLine = false;
    s.statusEveryMs = 0;
    int code = cli::kExitOk;
    if (interface->port == 0) {
        code = cli::RunDemoLink("", s, &guest);
    } else {
        // The program's own files of this run stay in a private folder: the
        // user's settings, send definitions and logs are not touched.
        cli::TemporaryFolder folder("vantor8dump", PrivateBase());
        if (folder.path().empty()) return Fail("", "cannot make a temporary folder");
        s.dataDir = folder.path();
        s.lockDir = folder.path();
        s.device[0] = interface->device;
        s.device[1] = second;
        s.positionalDevices = true;
        s.listenOnly = s.line.function.value_or(kDefaultFunction) == 0;
        code = cli::RunSession("", s, {}, &guest);
    }
    out.drain(1000);
    control.send(kControlLog, ControlCommand::Add, CountsText(counts));
    control.pump();
    return code;
}

}  // namespace vt8::dump
