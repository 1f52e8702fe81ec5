#include "core/app/demo_setup.h"

#include <algorithm>

#include "core/app/send_commands.h"
#include "core/display/element_texts.h"
#include "core/foundation/protocol_mode.h"
#include "core/foundation/text_encoding.h"
#include "core/send/send_control.h"
#include "core/send/send_defaults.h"
#include "core/send/send_objects.h"

namespace vt8 {

namespace {

constexpr int kCentral = 2;     // channel selector: sender of channel 1
constexpr int kOutstation = 4;  // channel selector: sender of channel 2
constexpr int kDemoStation = 1;
constexpr int kDemoBaud = 9600;
constexpr int kTypeNameText = 49;  // + type number
constexpr int kDemoTelegrams = 5;  // slots 1..5

// Telegram types of the catalogue used here (type index: typi - 1).
constexpr int kTypeIndications36 = 3;
constexpr int kTypeMeasured8 = 7;
constexpr int kTypeMeasured4x8 = 8;
constexpr int kTypeMeasured8x8 = 9;
constexpr int kTypeMeasured4x11 = 11;
constexpr int kTypeValues4x6 = 14;
constexpr int kTypeCounterBinary = 16;
constexpr int kTypeCommand = 18;

// Counters are no measured values: numbers 512..1015 of the data kinds 1..3
// are decoded as measured values whatever their type, so the counter takes a
// number below.
constexpr uint16_t kCounterNumber = 101;

constexpr uint8_t kSpontaneous = 1;

void Name(T_SeDef& d, const char* name) { Utf8ToShortString(name, d.bez, sizeof d.bez); }

// A definition sent by `sender` to the first station, `pauseMs` after each
// send step, until stopped.
T_SeDef& Telegram(Program& p, int slot, int sender, int type, int pauseMs, const char* name) {
    T_SeDef& d = p.seTe.te[slot - 1].def;
    d.liste = 0;
    d.anst = 0;
    d.send = sender;
    d.wzt = pauseMs;
    d.anzT = 0;
    d.stNr = 0;
    ApplyTypeDefaults(p.av.TxtList, d.obj, type);
    d.obj.da = kSpontaneous;
    Name(d, name);
    return d;
}

// Some types are never the outcome of the classification of a received
// telegram (a counter's address looks like measured values, values with
// status like indications): an element entry names each demo telegram by its
// type, whichever station sends it and whether or not it carries a number.
void AddElement(Program& p, const T_SeObj& o) {
    const int typi = o.typ + 1;
    for (int tfk : {0, 1}) {
        T_Element e;
        e.id = ElementKey(tfk, o.da, o.tnr);
        e.s0 = std::make_shared<const std::string>(Txt(p.av.TxtList, kTypeNameText + typi));
        e.typ = static_cast<uint8_t>(typi);
        p.txt.a.push_back(e);
    }
}

void DemoElements(Program& p) {
    ClearElementTexts(p.txt);
    p.av.dtTxt.clear();
    for (int slot = 1; slot <= kDemoTelegrams; ++slot) AddElement(p, p.seTe.te[slot - 1].def.obj);
    const T_SeLi& list = p.seLi.li[kDemoStartList - 1];
    for (int i = 0; i < kListRows && list.objs[i].akt != 0; ++i) AddElement(p, list.objs[i]);
    std::stable_sort(p.txt.a.begin(), p.txt.a.end(),
                     [](const T_Element& a, const T_Element& b) { return a.id < b.id; });
    p.txt.anz = static_cast<int32_t>(p.txt.a.size());
}

}  // namespace

void SetUpDemo(Program& p) {
    p.ap.prot = kModeDirect;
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
    T_SeDef& indications = Telegram(p, 2, kOutstation, kTypeIndications36, 4000, "Demo indications, shifting");
    indications.shft = 1;
    indications.obj.b[0] = 0x01;
    const T_SeDef& command = Telegram(p, 3, kCentral, kTypeCommand, 7000, "Demo command");
    // The outstation answers the command with a counter value.
    T_SeDef& answer = Telegram(p, 4, kOutstation, kTypeCounterBinary, 0, "Demo answer to the command");
    answer.obj.tnr = kCounterNumber;
    answer.obj.b[0] = 0x39;  // 12345
    answer.obj.b[1] = 0x30;
    answer.anst = 1;
    answer.anzT = 1;
    answer.anstTNr = command.obj.tnr;
    answer.anstDa = command.obj.da;
    answer.anstByte = 255;
    // Every minute by the clock.
    T_SeDef& minute = Telegram(p, 5, kOutstation, kTypeValues4x6, 0, "Demo every minute");
    minute.anst = 4;
    minute.min = 1;
    minute.anzT = 1;

    T_SeLi& list = p.seLi.li[kDemoStartList - 1];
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
    DemoElements(p);
    CountAll(p);
    // The send menu names the demo's definitions, not the ones they replaced.
    SendCaptionsChanged(p);
}

}  // namespace vt8
