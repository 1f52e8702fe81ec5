/*
 * Reads vantor8dump's command line into a DumpRequest and returns an exit code. The session first
 * gets the same defaults the extcap dialog marks. Each option is then read in turn until one
 * fails. Options select at most one step, name the interface and pipes, or change line settings
 * through cli::LineOption. After the loop the request is checked as a whole: it needs something to
 * do, an interface for the dlt, config and capture steps, and a fifo for a capture.
 */
#include "extcap/dump_request.h"

#include "cli/line_options.h"
#include "cli/options.h"
#include "platform/port_map.h"

namespace vt8::dump {

using cli::Options;

const char* const kDumpUsage =
    "Usage: vantor8dump --extcap-interfaces\n"
    "  or:  vantor8dump --extcap-interface NAME --extcap-dlts | --extcap-config\n"
    "  or:  vantor8dump --extcap-interface NAME --capture --fifo FILE [OPTIONS]\n"
    "\n"
    "Live capture of 8-FW telecontrol links for Wireshark: an extcap program that\n"
    "Wireshark runs from its extcap folder. Its interfaces are the serial ports\n"
    "(vantor8-portN, numbered as 'vantor8-cli ports' lists them) and the built-in\n"
    "demo link (vantor8-demo). A capture writes every frame received or sent, and\n"
    "the bytes that came with a line error, to the fifo as a pcap stream of link\n"
    "type 250 (serial line events), as 'vantor8-cli export --pcap' writes a log;\n"
    "the Vantor8 dissector decodes it. It never transmits unless an emulator role\n"
    "is chosen.\n"
    "\n"
    "Extcap steps:\n"
    "  --extcap-interfaces        list the interfaces (and the toolbar's Log button)\n"
    "  --extcap-version[=V]       Wireshark's version, with --extcap-interfaces\n"
    "  --extcap-interface NAME    the interface of the other steps\n"
    "  --extcap-dlts              the link type of the interface\n"
    "  --extcap-config            the options of the interface's dialog\n"
    "  --capture                  capture into the fifo until it is closed, the\n"
    "                             control pipe ends, or SIGTERM/SIGINT\n"
    "  --fifo FILE                the capture's fifo (or a file)\n"
    "  --extcap-control-in FILE   Wireshark's control messages\n"
    "  --extcap-control-out FILE  the Log button's lines and status messages\n"
    "  --extcap-capture-filter F  refused: filter with display filters (vantor8.*)\n"
    "\n"
    "Options of a serial interface (defaults in brackets):\n"
    "  --baud N                   bit rate of the line (9600)\n"
    "  --parity P                 none, odd, even, mark or space (even)\n"
    "  --data-bits N              5..8 (8)\n"
    "  --stop-bits N              1 or 2 (1)\n"
    "  --mode N                   0 (8-FW PCM) or 1 (8-FW DPDM) through a line\n"
    "                             interface, 2 direct: the port is the line (2)\n"
    "  --hd 2|4|6                 Hamming distance of the check bits, modes 0, 1 (2)\n"
    "  --station-byte true|false  telegrams carry the station byte (true)\n"
    "  --emulate ROLE             off (listen only: nothing is sent), central or\n"
    "                             outstation (off)\n"
    "  --traffic T                spontaneous or polling (spontaneous)\n"
    "  --stations LIST            the emulated stations, e.g. 3,5,17 (1)\n"
    "  --com2 N                   port number of channel 2 (0: none)\n"
    "Every interface:\n"
    "  --log FILE                 keep the program's own log of the capture (.lg8)\n"
    "\n"
    "  -h, --help                 show this help\n"
    "  -V, --version              show the version\n";

namespace {

// These are set before any option is read, so an option left out keeps the value that ConfigLines
// marks as the default in Wireshark's dialog.
void SetDefaults(cli::SessionOptions& s) {
    s.line.baud = kDefaultBaud;
    s.line.parity = kDefaultParity;
    s.line.dataBits = kDefaultDataBits;
    s.line.stopBits = kDefaultStopBits;
    s.line.hd = kDefaultHd;
    s.line.stationByte = kDefaultStationByte;
    s.line.function = kDefaultFunction;
    s.line.stations.emplace(kDefaultStations);
    s.mode.prot = kDefaultMode;
    s.mode.vka = kDefaultTraffic;
}

// These are the options handed to cli::LineOption. --com2 and --log are read by their own branches
// before this test is reached.
bool IsLineOption(const Options& o) {
    for (const char* name : {"--baud", "--parity", "--data-bits", "--stop-bits", "--mode", "--hd", "--station-byte",
                             "--emulate", "--traffic", "--stations"})
        if (o.is(name)) return true;
    return false;
}

}  // namespace

int ReadDumpRequest(const cli::Args& args, DumpRequest& r) {
    SetDefaults(r.session);
    Options o("", args);
    // Naming the same step twice is accepted, but two different steps are not: "--capture
    // --capture" passes, while "--extcap-dlts --extcap-config" fails with the second word in the
    // message.
    auto step = [&](DumpStep s) {
        if (r.step != DumpStep::None && r.step != s) return o.fail("one step at a time: " + o.word() + " with another");
        r.step = s;
        return cli::kExitOk;
    };
    int code = cli::kExitOk;
    // The loop stops at the first option whose code is not kExitOk, and that code is returned.
    while (code == cli::kExitOk && o.next()) {
        if (o.isHelp()) code = step(DumpStep::Help);
        else if (o.is("--version") || o.is("-V")) code = step(DumpStep::Version);
        else if (o.is("--extcap-interfaces")) code = step(DumpStep::Interfaces);
        else if (o.is("--extcap-dlts")) code = step(DumpStep::Dlts);
        else if (o.is("--extcap-config")) code = step(DumpStep::Config);
        else if (o.is("--capture")) code = step(DumpStep::Capture);
        else if (o.is("--extcap-version")) continue;  // Wireshark's version, =V; nothing here depends on it
        else if (o.is("--extcap-interface")) code = o.value(r.interface) ? cli::kExitOk : o.status();
        else if (o.is("--fifo")) code = o.value(r.fifo) ? cli::kExitOk : o.status();
        else if (o.is("--extcap-control-in")) code = o.value(r.controlIn) ? cli::kExitOk : o.status();
        else if (o.is("--extcap-control-out")) code = o.value(r.controlOut) ? cli::kExitOk : o.status();
        else if (o.is("--extcap-capture-filter")) {
            std::string f;
            code = o.value(f) ? cli::kExitOk : o.status();
            // The filter is stored even when it is empty, which records that one was given.
            r.captureFilter = f;
        } else if (o.is("--log")) {
            code = o.value(r.session.logFile) ? cli::kExitOk : o.status();
        } else if (o.is("--com2")) {
            int32_t n = 0;
            // 0 stands for no second port, as in the dialog's "none" value.
            code = o.number(0, platform::kMaxPortNumber, n) ? cli::kExitOk : o.status();
            r.secondPort = n;
        } else if (IsLineOption(o)) {
            bool failed = false;
            // cli::LineOption reports a bad value only through failed; o.status() then gives the
            // code.
            cli::LineOption(o, r.session, failed);
            if (failed) code = o.status();
        } else {
            // Any other word ends the reading with o.unknown()'s code.
            code = o.unknown();
        }
    }
    if (code != cli::kExitOk) return code;
    // A capture filter alone counts as something to do, so such a request returns kExitOk without
    // a step.
    if (r.step == DumpStep::None && !r.captureFilter) return o.fail("nothing to do (try --help)");
    // Help, version and the interface list work without an interface.
    const bool needsInterface = r.step == DumpStep::Dlts || r.step == DumpStep::Config || r.step == DumpStep::Capture;
    if (needsInterface && r.interface.empty()) return o.fail("--extcap-interface NAME is missing");
    // Only a capture needs the fifo.
    if (r.step == DumpStep::Capture && r.fifo.empty()) return o.fail("--fifo FILE is missing");
    return cli::kExitOk;
}

}  // namespace vt8::dump
