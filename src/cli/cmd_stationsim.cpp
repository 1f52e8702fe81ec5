// `stationsim`: a station's programming interface on a serial device, for
// trying the programming device without a station.
#include <cstdio>

#include "cli/commands.h"
#include "cli/stop_signal.h"
#include "core/progdevice/prog_line.h"
#include "core/progdevice/station_sim.h"
#include "platform/serial_port_io.h"
#include "platform/system_clock.h"

namespace vt8::cli {

namespace {

void Usage(FILE* out) {
    std::fprintf(out,
                 "Usage: vantor8-cli stationsim --port DEVICE [--fwp FILE] [--fault KIND]\n"
                 "\n"
                 "Answers on DEVICE like a station's programming interface (300 baud 7E2,\n"
                 "blocks at 9600 baud 8E2) until interrupted.\n"
                 "\n"
                 "  --port DEVICE  serial device, e.g. /dev/ttyUSB0 or a pseudo-terminal\n"
                 "  --fwp FILE     start with the image of this FWP file in the memory\n"
                 "  --fault KIND   misbehave: none (default), noreply (no reply lines),\n"
                 "                 echo (a changed echo), short (blocks stop half way)\n"
                 "  -h, --help     show this help\n");
}

}  // namespace

int RunStationSimulator(const Args& args) {
    std::string device, fwp;
    StationSim sim;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "-h" || a == "--help") {
            Usage(stdout);
            return kExitOk;
        } else if (a == "--port" && hasValue) {
            device = args[++i];
        } else if (a == "--fwp" && hasValue) {
            fwp = args[++i];
        } else if (a == "--fault" && hasValue) {
            const auto fault = ParseSimFault(args[++i]);
            if (!fault) {
                std::fprintf(stderr, "vantor8-cli stationsim: unknown fault '%s'\n", args[i].c_str());
                return kExitUsage;
            }
            sim.fault = *fault;
        } else {
            Usage(stderr);
            return kExitUsage;
        }
    }
    if (device.empty()) {
        Usage(stderr);
        return kExitUsage;
    }
    std::string error;
    if (!fwp.empty() && !LoadSimMemory(sim, fwp, error)) {
        std::fprintf(stderr, "vantor8-cli stationsim: %s: %s\n", fwp.c_str(), error.c_str());
        return kExitFailure;
    }
    platform::SerialPortIo port([&device](int) { return device; });
    if (!port.open(0, kProgCommandLine, error)) {
        std::fprintf(stderr, "vantor8-cli stationsim: %s\n", error.c_str());
        return kExitFailure;
    }
    CatchStopSignals();
    std::printf("stationsim: answering on %s\n", device.c_str());
    std::fflush(stdout);
    platform::SystemClock clock;
    const std::string ended = vt8::RunStationSim(sim, port, clock, StopRequested());
    if (!ended.empty()) {
        std::fprintf(stderr, "vantor8-cli stationsim: %s: %s\n", device.c_str(), ended.c_str());
        return kExitFailure;
    }
    return kExitOk;
}

}  // namespace vt8::cli
