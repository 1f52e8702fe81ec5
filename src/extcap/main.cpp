// vantor8dump: live capture of 8-FW links for Wireshark, as an extcap
// program: Wireshark asks it for its interfaces, their link type and
// configuration, and runs it to capture into a fifo.
#include <csignal>
#include <cstdio>

#include "cli/engine_start.h"
#include "cli/options.h"
#include "cli/port_listing.h"
#include "core/link/line_choice.h"
#include "core/version.h"
#include "extcap/dump_interfaces.h"
#include "extcap/dump_request.h"
#include "extcap/live_capture.h"

namespace vt8::dump {

namespace {

using cli::Fail;

// The serial ports as `vantor8-cli ports` lists them; warnings about the port map on stderr.
std::vector<platform::SerialPortRecord> Ports(platform::PortMap& map) {
    std::vector<std::string> problems;
    map = cli::UsersPortMap("", problems);
    for (const std::string& p : problems) Fail("", "warning: " + p, 0);
    return platform::listSerialPorts(map);
}

int Print(const std::string& text) {
    std::fputs(text.c_str(), stdout);
    return std::fflush(stdout) == 0 && !std::ferror(stdout) ? cli::kExitOk : Fail("", "writing the output failed");
}

int Run(const cli::Args& args) {
    DumpRequest r;
    if (const int code = ReadDumpRequest(args, r); code != cli::kExitOk) return code;
    platform::PortMap map;
    switch (r.step) {
        case DumpStep::Help: return Print(kDumpUsage);
        case DumpStep::Version: return Print(std::string("vantor8dump ") + kVersion + "\n");
        case DumpStep::Interfaces: return Print(InterfaceLines(Ports(map), kVersion));
        case DumpStep::Capture: return RunCapture(r);
        case DumpStep::None:
            // Wireshark checks a capture filter this way: a line on stdout refuses it.
            if (r.captureFilter && !r.captureFilter->empty())
                return Print("Capture filters are not supported: use a display filter such as vantor8.station == 3\n");
            return cli::kExitOk;
        case DumpStep::Dlts:
        case DumpStep::Config: break;
    }
    const std::vector<platform::SerialPortRecord> ports = Ports(map);
    const std::optional<DumpInterface> interface = FindInterface(r.interface, map);
    if (!interface) return Fail("", r.interface + ": no such interface (see --extcap-interfaces)", cli::kExitUsage);
    if (r.step == DumpStep::Dlts) return Print(DltLines());
    // The bit rates come from the catalogue, as the program's dialogs offer them.
    cli::CliHost host;
    const auto program = cli::StartEngine(host, 1);
    if (!program) return cli::kExitNoCatalogue;
    return Print(ConfigLines(*interface, BaudList(program->av.TxtList), ports));
}

}  // namespace

}  // namespace vt8::dump

int main(int argc, char** argv) {
    vt8::cli::SetProgramName("vantor8dump");
    // A file that may grow no further fails the write, which is reported.
    std::signal(SIGXFSZ, SIG_IGN);
    return vt8::dump::Run(vt8::cli::Args(argv + 1, argv + argc));
}
