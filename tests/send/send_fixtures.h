#pragma once
// A program with a small catalogue holding the texts the send definitions
// and their editors use, and helpers to build rows.
#include <memory>
#include <string>
#include <string_view>

#include "core/app/program.h"
#include "core/foundation/catalogue.h"
#include "core/foundation/telegram_fields.h"
#include "core/foundation/text_encoding.h"
#include "core/send/send_defaults.h"

namespace vt8::testing {

inline TextList SendCatalogue() {
    TextList texts(1400);
    texts[28] = "0.o1I";   // bit characters: 1..3 stand for 0, from 4 on for 1
    texts[29] = "-+$$.I";  // a byte entry starting with "." or "I" is a bit pattern
    texts[49] = "77";
    texts[kTypeCodesText] = "TPKSSTORabcdefgh";
    for (int t = 0; t < 77; ++t) {
        std::string code = TypeCodeText(texts, t + 1);
        code.resize(4, ' ');
        texts[50 + t] = "[" + code + "] type " + std::to_string(t);
        texts[300 + t] = "2 04 00516";
    }
    texts[312] = "1 02 00513   0102";
    texts[280] = "%1.0f";
    texts[281] = "%1.0f";
    texts[282] = "%1.1f";
    texts[283] = "%1.2f";
    texts[284] = ">20410";
    texts[1187] = "List ";
    texts[1216] = "Cannot read send definitions: ";
    texts[1217] = "Cannot write send definitions: ";
    return texts;
}

inline std::unique_ptr<Program> MakeProgram() {
    auto p = std::make_unique<Program>();
    p->av.TxtList = SendCatalogue();
    p->av.tz = ';';
    SetSendDefaults(p->seTe, p->seLi, p->av.TxtList, [](std::string_view s) { return Utf8ToAnsi(s); });
    return p;
}

inline T_SeObj Row(int akt, int typ, int tnr, uint8_t b1 = 0) {
    T_SeObj o = EmptySeObj();
    o.akt = static_cast<uint8_t>(akt);
    o.typ = static_cast<int8_t>(typ);
    o.tnr = static_cast<uint16_t>(tnr);
    o.b[0] = b1;
    return o;
}

}  // namespace vt8::testing
