// vantor8-cli: the engine without a window, for terminals, scripts and boxes
// that record a link unattended.
#include <csignal>
#include <cstdio>
#include <string>

#include "cli/commands.h"
#include "cli/options.h"
#include "core/foundation/shown_text.h"
#include "core/version.h"

namespace vt8::cli {

const std::vector<Command>& Commands() {
    static const std::vector<Command> commands = {
        {"monitor", "go online, log and print every telegram", RunMonitor},
        {"record", "go online and log every telegram, unattended", RunRecord},
        {"ports", "the serial ports with their port numbers", RunPorts},
        {"export", "a log file to text, another log file or pcap", RunExport},
        {"info", "header, state and entry counts of a log file", RunInfo},
        {"decode", "decode hexadecimal bytes as received on a channel", RunDecode},
        {"demo", "a built-in demonstration link, no hardware needed", RunDemo},
        {"vlink", "virtual null-modem cable between two pseudo-terminals", RunVlink},
        {"linesim", "simulated line interface (modes 0 and 1) on a port", RunLineSimulator},
        {"text", "print catalogue texts by number", RunText},
        {"prog", "programming device: station memory and FWP files", RunProg},
        {"stationsim", "simulated station programming interface on a port", RunStationSimulator},
    };
    return commands;
}

namespace {

void PrintUsage(FILE* out) {
    std::fprintf(out,
                 "Usage: vantor8-cli [--help] [--version] COMMAND [OPTIONS]\n"
                 "\n"
                 "Commissioning and test tool for 8-FW telecontrol links, without a window.\n"
                 "\n"
                 "Commands:\n");
    for (const Command& c : Commands()) std::fprintf(out, "  %-12s %s\n", c.name, c.summary);
    std::fprintf(out,
                 "\n"
                 "Options:\n"
                 "  -h, --help     show this help and exit\n"
                 "  -V, --version  show the version and exit\n"
                 "\n"
                 "Run 'vantor8-cli COMMAND --help' for the options of a command.\n");
}

}  // namespace

}  // namespace vt8::cli

int main(int argc, char** argv) {
    using namespace vt8::cli;
    // A file that may grow no further (ulimit -f) fails the write, which is
    // reported, instead of ending the program without a word.
    std::signal(SIGXFSZ, SIG_IGN);
    // A reader that closed the pipe fails the write; the program then ends
    // quietly with the status SIGPIPE would have given, after closing its log.
    std::signal(SIGPIPE, SIG_IGN);
    if (argc < 2) {
        PrintUsage(stderr);
        return kExitUsage;
    }
    const std::string first = argv[1];
    // What was printed must have arrived (a full disk, a closed pipe).
    auto printed = [](const char* command, int code) {
        if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return code;
        return code == kExitOk ? OutputFailed(command) : code;
    };
    if (first == "--help" || first == "-h" || first == "help") {
        PrintUsage(stdout);
        return printed("help", kExitOk);
    }
    if (first == "--version" || first == "-V") {
        std::printf("vantor8-cli %s\n", vt8::kVersion);
        return printed("version", kExitOk);
    }
    for (const Command& c : Commands()) {
        if (first == c.name) return printed(c.name, c.run(Args(argv + 2, argv + argc)));
    }
    std::fprintf(stderr, "vantor8-cli: unknown command '%s' (try --help)\n", vt8::ShownName(first, 60).c_str());
    return kExitUsage;
}
