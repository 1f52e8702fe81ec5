// `monitor` and `record`: online with the whole engine, every entry logged;
// monitor prints them as the online view shows them, record only counts.
#include <cstdio>

#include "cli/commands.h"
#include "cli/config_file.h"
#include "cli/line_options.h"
#include "cli/options.h"
#include "cli/session.h"

namespace vt8::cli {

namespace {

// record picks the heading text; both commands then list the same line and session options from
// the shared help constants.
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

// The settings of a --config file, taken as the options they name; the
// messages name the file and line. 0 or the exit code of a bad setting.
int TakeConfig(const char* command, const std::string& file, SessionOptions& s) {
    std::vector<ConfigSetting> settings;
    std::string error;
    if (!ReadConfigFile(file, settings, error)) return Fail(command, error, kExitUsage);
    for (const ConfigSetting& setting : settings) {
        const std::string where = std::string(command) + ": " + file + ":" + std::to_string(setting.line);
        const Args words{setting.word};
        Options c(where.c_str(), words);
        c.next();
        bool failed = false;
        if (c.is("--config") || c.isHelp() || !SessionOption(c, s, failed))
            return c.fail("unknown setting '" + setting.word.substr(2, setting.word.find('=') - 2) + "'");
        if (failed) return c.status();
        // A setting whose option takes no value but was given one is refused instead of being
        // silently ignored.
        if (c.unusedValue()) return c.fail("'" + c.word().substr(2) + "' takes no value");
    }
    return 0;
}

// Options are applied in the order given; a --config file's settings land at its place in that
// order, so a later option overrides an earlier setting and the reverse.
int Run(const Args& args, bool record) {
    const char* command = record ? "record" : "monitor";
    SessionOptions s;
    // monitor prints each entry; record prints only the summary at the end.
    s.print = !record;
    s.summary = record;
    // Unattended, the record's state goes to the journal or a log now and then.
    if (record) s.statusEveryMs = 60000;
    Options o(command, args);
    while (o.next()) {
        bool failed = false;
        if (o.isHelp()) {
            Usage(stdout, record);
            return kExitOk;
        }
        if (o.is("--config")) {
            std::string file;
            if (!o.value(file)) return o.status();
            if (const int code = TakeConfig(command, file, s)) return code;
            continue;
        }
        if (SessionOption(o, s, failed)) {
            if (failed) return o.status();
            continue;
        }
        if (o.positional()) {
            // DeviceWord prints its own message, so only the exit code is returned here.
            if (!DeviceWord(command, o.word(), s)) return kExitUsage;
            continue;
        }
        return o.unknown();
    }
    return RunSession(command, s);
}

}  // namespace

// Both commands share Run; only the record flag differs.
int RunMonitor(const Args& args) { return Run(args, false); }
int RunRecord(const Args& args) { return Run(args, true); }

}  // namespace vt8::cli
