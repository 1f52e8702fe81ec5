// `stationsim`: a station's programming interface on a serial device, for
// trying the programming device without a station.
#include <cstdio>

#include "cli/commands.h"
#include "cli/options.h"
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

// Parses the options, loads the FWP image before the port is opened so a bad file fails without
// touching the device, then answers until a stop signal; a non-empty text from RunStationSim is
// the reason the simulation ended early and gives a failure.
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
                return Fail("stationsim", "unknown fault '" + args[i] + "'", kExitUsage);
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
        return Fail("stationsim", fwp + ": " + error);
    }
    // The device lookup ignores the number it is given and always returns the device; the number
    // passed to open is 0.
    platform::SerialPortIo port([&device](int) { return device; });
    if (!port.open(0, kProgCommandLine, error)) {
        return Fail("stationsim", error);
    }
    CatchStopSignals();
    std::printf("stationsim: answering on %s\n", device.c_str());
    std::fflush(stdout);
    platform::SystemClock clock;
    // Runs until StopRequested turns true after CatchStopSignals has set up the handlers, or until
    // the simulation ends itself.
    const std::string ended = vt8::RunStationSim(sim, port, clock, StopRequested());
    if (!ended.empty()) {
        return Fail("stationsim", device + ": " + ended);
    }
    return kExitOk;
}

}  // namespace vt8::cli
