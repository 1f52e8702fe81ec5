// `prog`: the programming device from the command line: read a station's
// parameter memory into an FWP file, write a file into the station, compare,
// show a file, and the station parameters as key=value.
#include <cstdio>
#include <cstdlib>
#include <map>

#include "cli/commands.h"
#include "cli/engine_start.h"
#include "cli/options.h"
#include "cli/port_option.h"
#include "core/foundation/conversions.h"
#include "core/progdevice/prog_commands.h"
#include "core/progdevice/prog_device.h"
#include "core/progdevice/prog_line.h"
#include "core/progdevice/station_params.h"
#include "platform/serial_port_io.h"

namespace vt8::cli {

namespace {

void Usage(FILE* out) {
    std::fprintf(out,
                 "Usage: vantor8-cli prog (--port DEVICE | --com N) [OPTIONS] ACTION [ARGS]\n"
                 "\n"
                 "The programming device: a station's parameter memory through its\n"
                 "programming interface, and FWP files.\n"
                 "\n"
                 "Actions:\n"
                 "  read RANGE FILE       read RANGE (e.g. E800-EFFF) from the station, save as FWP FILE\n"
                 "  write FILE            program the station with the image of FWP FILE (needs --yes)\n"
                 "  compare FILE          compare the station's memory with FWP FILE\n"
                 "  show FILE             print FWP FILE as a hexadecimal dump (no port needed)\n"
                 "  params [KEY=VALUE...] print the station parameters as KEY=VALUE; with\n"
                 "                        assignments, change them and program the station (needs --yes)\n"
                 "                        keys: ebaud sbaud emv smv tol ehamm df shamm kueb zueb station sbyte\n"
                 "\n"
                 "Options:\n"
                 "  --port DEVICE    serial device of the station's programming interface\n"
                 "  --com N          port number N of the port map\n"
                 "  --lang ger|usa   language of the texts (default: ger)\n"
                 "  --yes            confirm writing into the station\n"
                 "  --test           test mode: a station that does not answer properly is tolerated\n"
                 "  -h, --help       show this help\n");
}

// Rounds to one decimal for printing: 12.34 gives "12.3".
std::string OneDecimal(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return buf;
}

// Prints the keys in the form Assign accepts, so the output can be edited and given back as
// assignments.
void PrintParams(const StationParams& v) {
    std::printf("ebaud=%d\nsbaud=%d\nemv=%s\nsmv=%s\ntol=%d\nehamm=%d\ndf=%d\nshamm=%d\nkueb=%s\nzueb=%s\n"
                "station=%d\nsbyte=%s\n",
                v.eBaud, v.sBaud, OneDecimal(v.eMv).c_str(), OneDecimal(v.sMv).c_str(), v.tol, v.eHamm, v.df,
                v.sHamm, OneDecimal(v.kUeb).c_str(), OneDecimal(v.zUeb).c_str(), v.station, v.sByte.c_str());
    std::fflush(stdout);
}

// Accepts a comma as the decimal separator, so "1,5" gives 1.5; an empty text or one with anything
// left after the number, such as "1.5x", gives no value.
std::optional<double> ParseDecimal(std::string text) {
    for (char& c : text)
        if (c == ',') c = '.';
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (text.empty() || *end != '\0') return std::nullopt;
    return v;
}

// Applies "key=value"; false with a message when the key or value is bad.
bool Assign(const T_AllgVar& av, StationParams& v, const std::string& assignment) {
    const size_t eq = assignment.find('=');
    const std::string key = assignment.substr(0, eq);
    const std::string value = eq == std::string::npos ? std::string() : assignment.substr(eq + 1);
    const std::map<std::string, int32_t*> ints = {{"ebaud", &v.eBaud}, {"sbaud", &v.sBaud}, {"tol", &v.tol},
                                                  {"ehamm", &v.eHamm}, {"df", &v.df},       {"shamm", &v.sHamm},
                                                  {"station", &v.station}};
    const std::map<std::string, double*> decimals = {
        {"emv", &v.eMv}, {"smv", &v.sMv}, {"kueb", &v.kUeb}, {"zueb", &v.zUeb}};
    if (eq != std::string::npos) {
        if (auto it = ints.find(key); it != ints.end()) {
            if (const auto n = ParseInt(value)) {
                *it->second = *n;
                return true;
            }
        } else if (auto dt = decimals.find(key); dt != decimals.end()) {
            if (const auto d = ParseDecimal(value)) {
                *dt->second = *d;
                return true;
            }
        } else if (key == "sbyte") {
            v.sByte = StatusByteAfterExit(av, value);
            return true;
        }
    }
    Fail("prog", "cannot use '" + assignment + "' (KEY=VALUE with a known key)", kExitUsage);
    return false;
}

}  // namespace

// Arguments are parsed by hand: a value option takes the next word only when there is one, the
// first word not starting with '-' is the action, and every later unrecognized word, dashed or
// not, becomes an argument of the action.
int RunProg(const Args& args) {
    std::string device, action;
    int com = 0, language = 0;
    bool yes = false, test = false;
    std::vector<std::string> rest;
    for (size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        const bool hasValue = i + 1 < args.size();
        if (a == "-h" || a == "--help") {
            Usage(stdout);
            return kExitOk;
        } else if (a == "--port" && hasValue) {
            device = args[++i];
        } else if (a == "--com" && hasValue) {
            const auto n = NumberInRange(args[++i], 1, 256);
            if (!n) {
                return Fail("prog", "'" + args[i] + "' is no port number (1..256)", kExitUsage);
            }
            com = *n;
        } else if (a == "--lang" && hasValue) {
            const std::string& l = args[++i];
            if (l != "ger" && l != "usa") {
                return Fail("prog", "unknown language '" + l + "' (ger or usa)", kExitUsage);
            }
            language = l == "ger" ? 0 : 1;
        } else if (a == "--yes") {
            yes = true;
        } else if (a == "--test") {
            test = true;
        } else if (action.empty() && !a.starts_with("-")) {
            action = a;
        } else if (!action.empty()) {
            rest.push_back(a);
        } else {
            Usage(stderr);
            return kExitUsage;
        }
    }
    // read takes exactly RANGE and FILE, params any number of assignments, the other actions one
    // FILE; "read E800-EFFF out.fwp" gives two words as wanted.
    const size_t wanted = action == "read" ? 2 : action == "params" ? rest.size() : 1;
    const bool known = action == "read" || action == "write" || action == "compare" || action == "show" ||
                       action == "params";
    if (!known || rest.size() != wanted) {
        Usage(stderr);
        return kExitUsage;
    }
    // params writes only when given assignments; printing the parameters needs no --yes.
    const bool writes = action == "write" || (action == "params" && !rest.empty());
    if (writes && !yes) {
        std::fprintf(stderr, "vantor8-cli prog: %s changes the station's memory; add --yes to go ahead\n",
                     action.c_str());
        return kExitUsage;
    }

    CliHost host;
    // With --yes the engine's questions are answered yes, otherwise no, so nothing waits for a
    // user.
    host.questionAnswer = yes ? NoticeAnswer::Yes : NoticeAnswer::No;
    auto p = StartEngine(host, language);
    if (!p) return kExitNoCatalogue;
    p->av.test = test;

    std::string path, error;
    // show only reads a file, so no port is looked up or opened and the port below stays closed.
    if (action != "show") {
        path = PortDevice(device, com, error);
        if (path.empty()) {
            return Fail("prog", error, kExitUsage);
        }
    }
    // The device lookup ignores the number it is given and returns the chosen path.
    platform::SerialPortIo port([path](int) { return path; });
    if (!path.empty()) {
        if (!port.open(com, kProgCommandLine, error)) {
            std::fprintf(stderr, "vantor8-cli prog: %s\n", error.c_str());
            return kExitFailure;
        }
        // The engine's channel 1 talks to the station through this port.
        p->com1.pCp = &port;
    }

    ProgDevice d;
    d.pollsPort = true;
    bool headingShown = false;
    // The column heading is printed before the first line after lblAdr becomes set, and again when
    // it is set after having been empty; headingShown holds whether it was already printed.
    d.log.onLine = [&d, &headingShown](const std::string& line) {
        // The dump's column heading stands above the memo in the window.
        if (!d.lblAdr.empty() && !headingShown) std::printf("%s\n", d.lblAdr.c_str());
        headingShown = !d.lblAdr.empty();
        std::printf("%s\n", line.c_str());
        std::fflush(stdout);
    };
    OpenProgDevice(*p, d);

    bool failed = false;
    ProgDialogs dialogs;
    // Only read asks for a range, and read always has two words, so rest[0] is there.
    dialogs.askRange = [&](std::string& range) {
        range = rest[0];
        return true;
    };
    // read's file is its second word; write, compare and show take their only word; for params
    // without assignments the file stays empty.
    const std::string file = action == "read" ? rest[1] : rest.empty() ? std::string() : rest[0];
    dialogs.openFile = dialogs.saveFile = [&file](std::string& chosen) {
        chosen = file;
        return true;
    };
    // The current parameters are always printed. Without assignments nothing is written; otherwise
    // every assignment is tried so all bad ones are reported, fields out of range are named, and
    // the station is programmed only when all assignments were taken and a block could be built.
    dialogs.editStationParams = [&](std::array<uint8_t, 16>& block) {
        StationParams v = StationParamsFromBlock(p->av, block);
        PrintParams(v);
        if (rest.empty()) return false;
        for (const std::string& a : rest)
            if (!Assign(p->av, v, a)) failed = true;
        const std::vector<std::string> bad = InvalidStationFields(p->av, v);
        for (const std::string& field : bad) std::fprintf(stderr, "vantor8-cli prog: %s is out of range\n", field.c_str());
        const std::optional<StationBlock> b = StationBlockFromParams(p->av, v);
        if (failed || !b) {
            failed = true;
            return false;
        }
        block = *b;
        return true;
    };

    // Returns false after an error, so the && chains below stop: a failed read is not saved, and a
    // file that could not be read is not written or shown.
    auto run = [&](int tag) {
        RunProgCommand(*p, d, tag, dialogs);
        if (d.error) failed = true;
        return !d.error;
    };
    if (action == "read") {
        run(kProgReadStation) && run(kProgSaveFile);
    } else if (action == "write") {
        run(kProgReadFile) && run(kProgWriteStation);
    } else if (action == "compare") {
        run(kProgCompare);
    } else if (action == "show") {
        run(kProgReadFile) && run(kProgShow);
    } else {
        run(kProgStationParams);
    }
    port.close();
    // Any error in an assignment or a device command gives kExitFailure.
    return failed ? kExitFailure : kExitOk;
}

}  // namespace vt8::cli
