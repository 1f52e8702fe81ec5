// `demo`: a link to look at without hardware. A virtual cable joins channel 1,
// the central station, and channel 2, an outstation, in direct mode; a set of
// send definitions made here keeps telegrams flowing, and they are shown as
// the online view shows them. Everything lives in a temporary folder that is
// removed at the end.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "cli/commands.h"
#include "cli/options.h"
#include "cli/session.h"
#include "cli/virtual_cable.h"
#include "core/foundation/record_defaults.h"
#include "core/foundation/text_encoding.h"
#include "core/send/send_control.h"
#include "core/send/send_objects.h"

namespace vt8::cli {

namespace {

namespace fs = std::filesystem;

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

constexpr int kCentral = 2;     // channel selector: sender of channel 1
constexpr int kOutstation = 4;  // channel selector: sender of channel 2
constexpr int kDemoStation = 1;
constexpr int kDemoBaud = 9600;

// Telegram types of the catalogue used here.
constexpr int kTypeIndications36 = 3;
constexpr int kTypeMeasured8 = 7;
constexpr int kTypeMeasured4x8 = 8;
constexpr int kTypeMeasured8x8 = 9;
constexpr int kTypeMeasured4x11 = 11;
constexpr int kTypeValues4x6 = 14;
constexpr int kTypeCounterBinary = 16;
constexpr int kTypeCommand = 18;

constexpr uint8_t kSpontaneous = 1;

void Name(T_SeDef& d, const char* name) { Utf8ToShortString(name, d.bez, sizeof d.bez); }

// A definition sent by `sender` to the first station, `pauseMs` after each
// send step, until stopped.
void Telegram(Program& p, int slot, int sender, int type, int pauseMs, const char* name) {
    T_SeTe& t = p.seTe.te[slot - 1];
    T_SeDef& d = t.def;
    d.liste = 0;
    d.anst = 0;
    d.send = sender;
    d.wzt = pauseMs;
    d.anzT = 0;
    d.stNr = 0;
    ApplyTypeDefaults(p.av.TxtList, d.obj, type);
    d.obj.da = kSpontaneous;
    Name(d, name);
}

bool ConfigureDemo(Program& p) {
    p.ap.prot = 2;
    p.ap.vka = 0;  // spontaneous traffic
    for (int ch = 1; ch <= 2; ++ch) {
        T_BetriebsPar& bp = p.Channel(ch)->bp;
        bp.cnr = ch;
        bp.baud = kDemoBaud;
        bp.fkt = ch == 1 ? 1 : 2;  // central station, outstation
        bp.st.a[0] = kDemoStation;
        bp.st.anz = 1;
        bp.zykpt = 20;  // the central's cyclic link check every 20 s
        bp.spik = 0;
        for (int32_t& v : bp.stvh) v = 1;
    }
    for (T_SeTe& t : p.seTe.te) t.def.stat = 0;
    for (T_SeLi& l : p.seLi.li) l.def.stat = 0;

    Telegram(p, 1, kOutstation, kTypeMeasured4x8, 2500, "Demo measured values");
    Telegram(p, 2, kOutstation, kTypeIndications36, 4000, "Demo indications, shifting");
    p.seTe.te[1].def.shft = 1;
    p.seTe.te[1].def.obj.b[0] = 0x01;
    Telegram(p, 3, kCentral, kTypeCommand, 7000, "Demo command");
    // The outstation answers the command with a counter value.
    Telegram(p, 4, kOutstation, kTypeCounterBinary, 0, "Demo answer to the command");
    T_SeDef& answer = p.seTe.te[3].def;
    answer.anst = 1;
    answer.anzT = 1;
    answer.anstTNr = p.seTe.te[2].def.obj.tnr;
    answer.anstDa = p.seTe.te[2].def.obj.da;
    answer.anstByte = 255;
    // Every minute by the clock.
    Telegram(p, 5, kOutstation, kTypeValues4x6, 0, "Demo every minute");
    p.seTe.te[4].def.anst = 4;
    p.seTe.te[4].def.min = 1;
    p.seTe.te[4].def.anzT = 1;

    T_SeLi& list = p.seLi.li[0];
    list.def.liste = 1;
    list.def.anst = 0;
    list.def.send = kOutstation;
    list.def.wzt = 3500;
    list.def.anzT = 0;
    list.def.anzO = 1;  // one row per send step
    list.def.stNr = 0;
    Name(list.def, "Demo list of measured values");
    const int rows[] = {kTypeMeasured8, kTypeMeasured8x8, kTypeMeasured4x11};
    for (int i = 0; i < kListRows; ++i) list.objs[i] = EmptySeObj();
    for (int i = 0; i < 3; ++i) {
        ApplyTypeDefaults(p.av.TxtList, list.objs[i], rows[i]);
        list.objs[i].akt = 1;
        list.objs[i].da = kSpontaneous;
        list.objs[i].b[0] = static_cast<uint8_t>(0x20 * (i + 1));
    }
    CountAll(p);
    return true;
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

    std::string folder = (fs::temp_directory_path() / "vantor8-demo-XXXXXX").string();
    if (!::mkdtemp(folder.data())) return Fail("demo", "cannot make a temporary folder");
    VirtualCable cable;
    std::string error;
    int code = kExitFailure;
    if (!cable.open(error)) {
        Fail("demo", error);
    } else {
        s.dataDir = folder;
        s.lockDir = folder;
        s.portEntries = {"1=" + cable.path(0), "2=" + cable.path(1)};
        s.startTelegrams = {1, 2, 3};
        s.startLists = {1};
        LoopGuest guest;
        guest.addFds = [&cable](std::vector<pollfd>& fds) { cable.addFds(fds); };
        guest.ready = [&cable](const pollfd& fd) { cable.ready(fd); };
        guest.msUntilDue = [&cable] { return cable.msUntilDue(); };
        guest.pump = [&cable] { cable.pump(); };
        code = RunSession("demo", s, ConfigureDemo, &guest);
    }
    std::error_code ec;
    fs::remove_all(folder, ec);
    return code;
}

}  // namespace vt8::cli
