#pragma once
// A small catalogue holding the texts the formatter uses, a program set up
// for one protocol mode, and frames built the way the receiver stores them.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/app/program.h"
#include "core/display/telegram_formatter.h"
#include "core/foundation/telegram_fields.h"
#include "core/foundation/tdatetime.h"

namespace vt8::testing {

inline TextList DisplayTexts() {
    TextList t(1400);
    t[30] = "-";
    t[31] = "G";
    t[32] = "-";
    t[33] = "Q";
    t[35] = " org";
    t[36] = " spo";
    t[37] = " zyk";
    t[38] = " abg";
    t[45] = "F";
    t[46] = "%";
    for (int typi = 1; typi <= 76; ++typi) t[49 + typi] = "Type" + std::to_string(typi);
    t[210] = " S";
    t[227] = "  no stations";
    for (int code = 0; code < 16; ++code) t[251 + code] = "K" + std::to_string(code);
    t[271] = "  Imp ";
    t[273] = " (not broadcast)";
    t[280] = "%1.0f";
    t[281] = "%1.0f";
    t[282] = "%1.1f";
    t[283] = "%1.2f";
    t[284] = ">max";
    t[286] = " low";
    t[287] = " high";
    t[290] = "TPKSSTORabcdefgh";
    t[405] = " nr ";
    t[432 + 10] = "end byte missing";
    t[432 + 28] = "checksum error";
    t[432 + 35] = "line error";
    t[432 + 40] = "ok";
    t[432 + 43] = " modem";
    t[432 + 48] = "port %d opened";
    t[432 + 49] = "port %d closed";
    t[432 + 50] = " RTS ";
    t[432 + 56] = "impulses sent";
    t[497] = "  %s %1.0f/%1.0f";
    t[570] = " q%d/%d/%d";
    t[572] = " even";
    t[573] = " no.%d lg%d b7=%d b6=%d";
    t[574] = " odd";
    t[575] = " %d:%d:%d %d.%d.%d";
    t[576] = "%dm%1.3fs";
    t[578] = " [%d%d%d%d]";
    t[579] = " hex ";
    t[581] = "(%d/%d)";
    t[583] = " %d-%d %d %d %d %d";
    t[885] = "3";
    t[886] = " off";
    t[887] = " central";
    t[888] = " outstation";
    t[917] = " RI=";
    t[918] = " CTS=";
    t[919] = " DSR=";
    t[920] = " DCD=";
    t[1123] = " PCM";
    t[1124] = " DPDM";
    t[1125] = " direct";
    t[1126] = " spont";
    t[1127] = " poll";
    t[1128] = " baud ";
    t[1175] = "--";
    t[1176] = "E1";
    t[1177] = "S1";
    t[1178] = "E2";
    t[1179] = "S2";
    t[1372] = "%s: %d faulty lines";
    t[1373] = "lines ";
    return t;
}

// English number separators; format 2, no time column.
inline std::unique_ptr<Program> DisplayProgram(int prot = 2) {
    auto p = std::make_unique<Program>();
    p->av.TxtList = DisplayTexts();
    p->ap.prot = prot;
    p->av.ofs = prot == 2 ? 4 : 8;
    p->einst.sprache = 1;
    p->einst.format = kFormatBit;
    p->einst.zeit = false;
    return p;
}

// The telegram proper: station byte (when wanted), H1..H3, data bytes.
struct Tel {
    int st = 1, tge = 0, da = 0, ueb = 0, tfk = 0, tnr = 0, lg = 0, sys = 0;
    std::vector<uint8_t> data;
};

inline std::vector<uint8_t> TelBytes(const Tel& t, bool withStation = true) {
    std::vector<uint8_t> u;
    if (withStation) u.push_back(static_cast<uint8_t>(t.st | t.tge << 7));
    u.push_back(static_cast<uint8_t>(t.tfk | t.ueb << 5 | t.da << 6));
    u.push_back(static_cast<uint8_t>(t.tnr & 0xFF));
    u.push_back(static_cast<uint8_t>(t.tnr >> 8 | t.lg << 2 | t.sys << 5));
    u.insert(u.end(), t.data.begin(), t.data.end());
    return u;
}

// A time on 5 March 2024.
inline TDateTime At(int h, int m, int s, int ms) {
    return MakeDateTime(2024, 3, 5, ((h * 60 + m) * 60 + s) * 1000 + ms);
}

// An entry as the log store hands it over: number 7 at 10:20:30,456.
inline T_Telegramm Entry(uint8_t stat, uint8_t ta, uint8_t ek) {
    T_Telegramm te{};
    te.stat = stat;
    te.ta = ta;
    te.ek = ek;
    te.nr = 7;
    te.dt = At(10, 20, 30, 456);
    return te;
}

// A variable frame as the receiver stores it: in direct mode 68 L L 68, in
// the interface modes 68 L L 68 and the four interface bytes (dlg last),
// then the user bytes, check byte and 16. Decoded and classified.
inline T_Telegramm LineFrame(const Program& p, uint8_t ek, const std::vector<uint8_t>& user,
                             bool withStation = true, uint8_t dlg = 0) {
    T_Telegramm te = Entry(40, 3, ek);
    te.ofs = withStation ? 0 : -1;
    const int hdr = p.av.ofs;
    int pos = hdr;
    te.b[0] = te.b[3] = 0x68;
    if (hdr == 8) {
        te.b[4] = 0x01;
        te.dlg = dlg;
    }
    uint8_t sum = 0;
    for (uint8_t b : user) {
        te.b[pos++] = b;
        sum = static_cast<uint8_t>(sum + b);
    }
    te.b[1] = te.b[2] = static_cast<uint8_t>(pos - 4);
    te.b[pos++] = sum;
    te.b[pos++] = 0x16;
    te.lg = static_cast<int16_t>(pos);
    DecodeTelegram(p.av, p.ap, te);
    ClassifyTelegram(p.av, p.ap, te);
    return te;
}

// Every line of an entry, as a view draws them (at most 50, should the end
// signal never come). The lines an export appends to its buffer, behind what
// it holds, must be the same.
inline std::vector<std::string> Lines(Program& p, const T_Telegramm& te, int32_t oldestNr = 1) {
    const TDateTime before = p.ta.dtalt;
    T_TeleAusgabe ta;
    PrepareTelOutput(p, ta, te, oldestNr);
    std::vector<std::string> lines;
    for (int i = 0; i < 50; ++i) {
        TelLine l = NextTelLine(p, ta);
        if (l.text.empty()) break;
        lines.push_back(l.text);
    }
    const TDateTime after = p.ta.dtalt;
    p.ta.dtalt = before;
    PrepareTelOutput(p, ta, te, oldestNr);
    std::string appended = "before|";
    std::string expected = appended;
    for (int i = 0; i < 50 && AppendNextTelLine(p, ta, appended); ++i) appended += '|';
    for (const std::string& l : lines) expected += l + '|';
    EXPECT_EQ(appended, expected);
    EXPECT_EQ(p.ta.dtalt, after);
    return lines;
}

}  // namespace vt8::testing
