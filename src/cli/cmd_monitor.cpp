// `monitor` and `record`: online with the whole engine, every entry logged;
// monitor prints them as the online view shows them, record only counts.
#include <cstdio>

#include "cli/commands.h"
#include "cli/line_options.h"
#include "cli/options.h"
#include "cli/session.h"

namespace vt8::cli {

namespace {

void Usage(FILE* out, bool record) {
    std::fprintf(out,
                 record ? "Usage: vantor8-cli record [OPTIONS] [DEVICE [DEVICE]]\n"
                          "\n"
                          "Goes online and records every telegram into the log until stopped\n"
                          "(Ctrl+C, SIGTERM or --duration), then closes the log properly and\n"
                          "prints a summary.\n"
                        : "Usage: vantor8-cli monitor [OPTIONS] [DEVICE [DEVICE]]\n"
                          "\n"
                          "Goes online, records every telegram into the log and prints each one\n"
                          "as the online view shows it, until stopped (Ctrl+C, SIGTERM or\n"
                          "--duration); then closes the log properly.\n");
    std::fprintf(out, "\nPorts and line:\n%s\nOptions:\n%s  -h, --help           show this help\n",
                 kLineOptionsHelp, kSessionOptionsHelp);
    std::fprintf(out,
                 "\nOn a terminal a status line shows telegrams/errors per direction, the log's\n"
                 "size and its ring use. 'vantor8-cli ports' lists the serial ports.\n"
                 "Example: vantor8-cli %s /dev/ttyUSB0 --baud 9600 --emulate outstation\n",
                 record ? "record" : "monitor");
}

int Run(const Args& args, bool record) {
    const char* command = record ? "record" : "monitor";
    SessionOptions s;
    s.print = !record;
    s.summary = record;
    Options o(command, args);
    while (o.next()) {
        bool failed = false;
        if (o.isHelp()) {
            Usage(stdout, record);
            return kExitOk;
        }
        if (SessionOption(o, s, failed)) {
            if (failed) return o.status();
            continue;
        }
        if (o.positional()) {
            if (!DeviceWord(command, o.word(), s)) return kExitUsage;
            continue;
        }
        return o.unknown();
    }
    return RunSession(command, s);
}

}  // namespace

int RunMonitor(const Args& args) { return Run(args, false); }
int RunRecord(const Args& args) { return Run(args, true); }

}  // namespace vt8::cli
