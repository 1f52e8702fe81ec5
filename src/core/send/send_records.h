#pragma once
// Send telegram and send list definitions, as held in memory and stored byte
// for byte in the send definition file.
//
// German field names:
//   SeTe, SeLi        send telegram, send list; SeDef sending header; SeObj one telegram (object)
//   liste             is a list; bez name (Bezeichnung)
//   anst...           trigger (Anstoss): kind, telegram number, data kind, byte value
//   anzT, anzO, anzS  send steps to do, rows per step, steps done (Anzahl)
//   send, stNr, tge   channel selector, index of the station, bit 7 of the station byte
//   wzt, wzEnde       pause (Wartezeit) and the tick at which it ends
//   ueb, tfk, shft    header bit Ueb, header field Tfk, shift after sending
//   tnr, akt, lg      telegram number, row active, length code
//   da, typ, sys      data kind, telegram type, system field
//   daten             payload bytes
//   aktZeile, aktSpalte  active row and column of the editor table
//   anzAkt, letzteAkt    active rows, last active row
//   objNr, objZl         row to send next, rows sent in this step
//   objs              the rows; f1..f3 unused filler
#include <cstddef>
#include <cstdint>

#include "core/foundation/file_header.h"

namespace vt8 {

#pragma pack(push, 1)

// One telegram of a send list (a table row); also embedded in every definition.
struct T_SeObj {
    uint16_t tnr;  // telegram number 0..1023
    uint8_t akt;   // 1 = row is sent
    uint8_t lg;    // length code 0..7
    uint8_t b[9];  // information bytes B1..B9
    uint8_t da;    // data kind 0..3
    int8_t typ;    // telegram type
    uint8_t sys;   // system field 0..7
};

// The sending header common to telegram and list definitions.
struct T_SeDef {
    int32_t liste;     // 0 telegram, 1 list
    int32_t ilo;       // editor control that had the focus last
    int32_t anst;      // trigger kind 0..4
    int32_t min;       // minute value of trigger kinds 3 and 4
    int32_t anstTNr;   // trigger telegram number
    int32_t anstDa;    // trigger data kind
    int32_t anstByte;  // trigger byte value, 255 = any
    int32_t anzT;      // send steps after a start, 0 = until stopped
    int32_t send;      // channel selector 1..4
    int32_t anzO;      // lists: rows per send step, 0 = all active rows
    int32_t anzS;      // send steps done since the start
    int32_t wzt;       // pause after each send step, ms
    uint32_t wzEnde;   // tick at which the running pause ends
    int32_t stat;      // 0 inactive, 1 due, 2 step sent, 3 pause running
    int32_t f1;
    int32_t stNr;      // index into the channel's station list; = count: broadcast
    int32_t tge;       // bit 7 of the station byte
    int32_t f2;
    int32_t ueb;       // header bit Ueb
    int32_t tfk;       // header field Tfk
    int32_t shft;      // 0 none, 1 left, 2 right after every transmission
    uint32_t hwnd;     // lists: editor asking for progress messages, 0 = none
    T_SeObj obj;       // the telegram; in a list the row being sent
    uint8_t f3[12];
    uint8_t bez[28];   // name: length byte + up to 27 ANSI characters
};

// A send telegram definition.
struct T_SeTe {
    T_SeDef def;
    uint8_t f1[132];
    int32_t anz;          // payload bits (77, 78) or impulse values (79)
    uint8_t daten[264];   // payload bytes or uint16 impulse values
};

// A send list definition.
struct T_SeLi {
    T_SeDef def;
    int32_t aktZeile;   // active table row when the editor was left, 1..400
    int32_t aktSpalte;  // active table column then
    int32_t anzAkt;     // active rows (computed)
    int32_t letzteAkt;  // last active row, 0 = none (computed)
    int32_t objNr;      // row to send next, 1-based
    int32_t objZl;      // rows sent in the current send step
    int32_t f1;         // 1 in the built-in defaults
    int32_t f2;
    T_SeObj objs[400];  // rows 1..400
};

// The twelve telegrams and twelve lists as blocks: the block's size in bytes
// (its own int32 included), then the slots.
struct T_SeTeBlock {
    int32_t lg;  // 6532
    T_SeTe te[12];
};

struct T_SeLiBlock {
    int32_t lg;  // 78916
    T_SeLi li[12];
};

#pragma pack(pop)

static_assert(sizeof(T_SeObj) == 16);
static_assert(offsetof(T_SeObj, tnr) == 0);
static_assert(offsetof(T_SeObj, akt) == 2);
static_assert(offsetof(T_SeObj, lg) == 3);
static_assert(offsetof(T_SeObj, b) == 4);
static_assert(offsetof(T_SeObj, da) == 13);
static_assert(offsetof(T_SeObj, typ) == 14);
static_assert(offsetof(T_SeObj, sys) == 15);

static_assert(sizeof(T_SeDef) == 144);
static_assert(offsetof(T_SeDef, liste) == 0);
static_assert(offsetof(T_SeDef, ilo) == 4);
static_assert(offsetof(T_SeDef, anst) == 8);
static_assert(offsetof(T_SeDef, min) == 12);
static_assert(offsetof(T_SeDef, anstTNr) == 16);
static_assert(offsetof(T_SeDef, anstDa) == 20);
static_assert(offsetof(T_SeDef, anstByte) == 24);
static_assert(offsetof(T_SeDef, anzT) == 28);
static_assert(offsetof(T_SeDef, send) == 32);
static_assert(offsetof(T_SeDef, anzO) == 36);
static_assert(offsetof(T_SeDef, anzS) == 40);
static_assert(offsetof(T_SeDef, wzt) == 44);
static_assert(offsetof(T_SeDef, wzEnde) == 48);
static_assert(offsetof(T_SeDef, stat) == 52);
static_assert(offsetof(T_SeDef, f1) == 56);
static_assert(offsetof(T_SeDef, stNr) == 60);
static_assert(offsetof(T_SeDef, tge) == 64);
static_assert(offsetof(T_SeDef, f2) == 68);
static_assert(offsetof(T_SeDef, ueb) == 72);
static_assert(offsetof(T_SeDef, tfk) == 76);
static_assert(offsetof(T_SeDef, shft) == 80);
static_assert(offsetof(T_SeDef, hwnd) == 84);
static_assert(offsetof(T_SeDef, obj) == 88);
static_assert(offsetof(T_SeDef, f3) == 104);
static_assert(offsetof(T_SeDef, bez) == 116);

static_assert(sizeof(T_SeTe) == 544);
static_assert(offsetof(T_SeTe, def) == 0);
static_assert(offsetof(T_SeTe, f1) == 144);
static_assert(offsetof(T_SeTe, anz) == 276);
static_assert(offsetof(T_SeTe, daten) == 280);

static_assert(sizeof(T_SeLi) == 6576);
static_assert(offsetof(T_SeLi, def) == 0);
static_assert(offsetof(T_SeLi, aktZeile) == 144);
static_assert(offsetof(T_SeLi, aktSpalte) == 148);
static_assert(offsetof(T_SeLi, anzAkt) == 152);
static_assert(offsetof(T_SeLi, letzteAkt) == 156);
static_assert(offsetof(T_SeLi, objNr) == 160);
static_assert(offsetof(T_SeLi, objZl) == 164);
static_assert(offsetof(T_SeLi, f1) == 168);
static_assert(offsetof(T_SeLi, f2) == 172);
static_assert(offsetof(T_SeLi, objs) == 176);

constexpr int32_t kSeTeBlockSize = 6532;
constexpr int32_t kSeLiBlockSize = 78916;
static_assert(sizeof(T_SeTeBlock) == kSeTeBlockSize);
static_assert(sizeof(T_SeLiBlock) == kSeLiBlockSize);

constexpr int kSendSlots = 12;
constexpr int kListRows = 400;
constexpr int kBezMax = 27;  // characters of a definition's name

// The send definition file: the common header, then the two blocks and the
// element text file name.
constexpr uint32_t kSdfSize = 122880;
constexpr uint32_t kSdfSizeWithoutTxt = 98916;  // older files end before the name block
constexpr uint32_t kSdfHeaderField8 = 2000;      // int32 at offset 8
constexpr uint32_t kSdfSeTeOfs = 12000;
constexpr uint32_t kSdfSeLiOfs = 20000;
constexpr uint32_t kSdfTxtLgOfs = 98916;  // int32 256
constexpr uint32_t kSdfTxtOfs = 98920;    // short string, 256 bytes
constexpr int32_t kSdfTxtLg = 256;

static_assert(kHdrBetriebsPar2Ofs + sizeof(T_BetriebsPar) + 10400 == kSdfSeTeOfs);
static_assert(kSdfSeTeOfs + sizeof(T_SeTeBlock) + 1468 == kSdfSeLiOfs);
static_assert(kSdfSeLiOfs + sizeof(T_SeLiBlock) == kSdfSizeWithoutTxt);
static_assert(kSdfTxtLgOfs + 4 == kSdfTxtOfs);
static_assert(kSdfTxtOfs + kSdfTxtLg + 23704 == kSdfSize);

}  // namespace vt8
