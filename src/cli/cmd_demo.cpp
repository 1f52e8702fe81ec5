// `demo`: a link to look at without hardware. A virtual cable joins channel 1,
// the central station, and channel 2, an outstation, in direct mode; the
// demo's send definitions (SetUpDemo) keep telegrams flowing, and they are
// shown as the online view shows them. Everything lives in a temporary folder that is
// removed at the end.
#include <cstdio>

#include "cli/commands.h"
#include "cli/demo_link.h"
#include "cli/options.h"

namespace vt8::cli {

namespace {

void Usage(FILE* out) {
    std::fprintf(out,
                 "Usage: vantor8-cli demo [OPTIONS]\n"
                 "\n"
                 "Shows a live 8-FW link without hardware: a virtual cable joins channel 1\n"
                 "(central station) and channel 2 (outstation) in direct mode at 9600 bit/s,\n"
                 "and built-in send definitions keep telegrams flowing (measured values,\n"
                 "indications shifting, a list, a command with its triggered answer, a\n"
                 "telegram every minute by the clock, the cyclic link check). Runs until\n"
                 "Ctrl+C or --duration; its files live in a temporary folder that is removed\n"
                 "at the end (--log keeps the log).\n"
                 "\n"
                 "Options:\n"
                 "  --duration SECONDS   stop after this many seconds\n"
                 "  --format N           output format 2..8 (default 3, logical states)\n"
                 "  --time on|off        the time column (default on)\n"
                 "  --json               one JSON object per entry\n"
                 "  --log FILE           keep the demo's log in FILE (.lg8)\n"
                 "  -h, --help           show this help\n");
}

}  // namespace

int RunDemo(const Args& args) {
    SessionOptions s;
    s.output.format = 3;
    s.output.timeColumn = 1;
    Options o("demo", args);
    while (o.next()) {
        if (o.isHelp()) {
            Usage(stdout);
            return kExitOk;
        }
        bool failed = false;
        const bool allowed = o.is("--duration") || o.is("--format") || o.is("--time") || o.is("--json") ||
                             o.is("--log");
        if (!allowed || !SessionOption(o, s, failed)) return o.unknown();
        if (failed) return o.status();
    }

    return RunDemoLink("demo", s);
}

}  // namespace vt8::cli
