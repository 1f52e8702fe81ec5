#pragma once
// One telegram or event entry: as received, sent, emulated and as stored in the
// log file and in send telegram definitions. Stored byte for byte.
//
// German field names:
//   Telegramm         telegram
//   lgv, lga          length of the preceding record, of this record (Laenge vorher/aktuell)
//   ta                telegram kind (Telegrammart); stat status code
//   lg, dt, nr        frame length, date and time, running number
//   tnr, ek           telegram number, direction (Empfang/Kanal) number 1..4
//   st, sl, da        station, length class (Laengenschluessel), data kind (Datenart)
//   typi              type index
//   ger, fehl, dlg    device, error byte, data length of the interface header
//   imp, lng          impulse values, 32-bit view of the bytes
#include <cstddef>
#include <cstdint>

namespace vt8 {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "records are stored little-endian");

using T_TeByte = uint8_t[270];
using T_TeImp = uint16_t[135];
using T_TeLong = int32_t[68];

#pragma pack(push, 1)
struct T_Telegramm {
    uint16_t lgv;  // log store: stored length of the preceding record
    uint16_t lga;  // log store: stored length of this record, 32 + lg rounded up to even
    uint8_t stat;  // status code, 40 = accepted without error
    uint8_t ta;    // telegram kind; 4 = event entry of the program
    int16_t lg;    // number of frame bytes held in b
    double dt;     // time stamp, days since 30 Dec 1899
    int32_t nr;    // running number in the log
    uint16_t f2;   // reserved
    uint16_t tnr;  // 10-bit telegram number
    uint8_t ek;    // direction number 1..4
    int8_t ofs;    // extra offset of the user data within the frame
    uint8_t st;    // station number
    uint8_t sl;    // 3-bit length class
    uint8_t da;    // 2-bit data kind
    uint8_t typi;  // telegram type index, 1-based
    union {
        T_TeByte b;  // frame bytes; b[0] is the start character
        struct {
            uint8_t st1, lg1, lg2, st2, typ, ger, fehl, dlg, d1, d2, d3, d4;
        };
        uint8_t s0[256];  // short string view: length byte + characters
        T_TeImp imp;
        T_TeLong lng;  // ends exactly at the record's end
    };
};
#pragma pack(pop)

static_assert(sizeof(T_Telegramm) == 302);
static_assert(offsetof(T_Telegramm, lgv) == 0);
static_assert(offsetof(T_Telegramm, lga) == 2);
static_assert(offsetof(T_Telegramm, stat) == 4);
static_assert(offsetof(T_Telegramm, ta) == 5);
static_assert(offsetof(T_Telegramm, lg) == 6);
static_assert(offsetof(T_Telegramm, dt) == 8);
static_assert(offsetof(T_Telegramm, nr) == 16);
static_assert(offsetof(T_Telegramm, f2) == 20);
static_assert(offsetof(T_Telegramm, tnr) == 22);
static_assert(offsetof(T_Telegramm, ek) == 24);
static_assert(offsetof(T_Telegramm, ofs) == 25);
static_assert(offsetof(T_Telegramm, st) == 26);
static_assert(offsetof(T_Telegramm, sl) == 27);
static_assert(offsetof(T_Telegramm, da) == 28);
static_assert(offsetof(T_Telegramm, typi) == 29);
static_assert(offsetof(T_Telegramm, b) == 30);
static_assert(offsetof(T_Telegramm, st1) == 30);
static_assert(offsetof(T_Telegramm, lg1) == 31);
static_assert(offsetof(T_Telegramm, lg2) == 32);
static_assert(offsetof(T_Telegramm, st2) == 33);
static_assert(offsetof(T_Telegramm, typ) == 34);
static_assert(offsetof(T_Telegramm, ger) == 35);
static_assert(offsetof(T_Telegramm, fehl) == 36);
static_assert(offsetof(T_Telegramm, dlg) == 37);
static_assert(offsetof(T_Telegramm, d1) == 38);
static_assert(offsetof(T_Telegramm, d4) == 41);
static_assert(offsetof(T_Telegramm, s0) == 30);
static_assert(offsetof(T_Telegramm, imp) == 30);
static_assert(offsetof(T_Telegramm, lng) == 30);
static_assert(sizeof(T_Telegramm::b) == 270 && sizeof(T_Telegramm::lng) == 272);

}  // namespace vt8
