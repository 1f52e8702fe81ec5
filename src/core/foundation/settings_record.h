#pragma once
// The program settings: window, view and option settings. The record is the
// exact byte image of the settings file, so every offset is pinned here.
//
// German field names:
//   Einst             settings (Einstellungen); kenn file tag (Kennung); vers version
//   sprache           language
//   opt               options 1..14
//   drausg, drdrucker, drdatei  print dialog (Druck): output kind, printer, file
//   mruanz, mru       recently used files, their count
//   wtop, wleft, wheight, wwidth, wstate  window placement
//   FarbBlock, farb   colour block; groesse font size; leerzl blank space between telegrams
//   ausgonl, zeit     online view shown (Ausgabe online), time column shown
//   instpfad          installation path; lastsete last send definition file; lastfwp last programming-device file
//   res...            reserved, at that offset
#include <cstddef>
#include <cstdint>

#include "core/foundation/colour_index.h"

namespace vt8 {

static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "records are stored little-endian");

constexpr uint32_t kSettingsFileTag = 0x56080008;  // the tag the log and send definition files share
constexpr int32_t kEinstSize = 3792;
constexpr int32_t kEinstVersion = 16;
constexpr int32_t kFarbBlockVersion = 1;
constexpr int kOptionCount = 14;
constexpr int kMruSlots = 10;   // slots in the record
constexpr int kMruMax = 6;      // names the program keeps in them
constexpr int kShortStringSize = 256;  // length byte + 255 characters

#pragma pack(push, 1)
// Telegram colours, font size and the gap between telegrams in the views.
struct T_FarbBlock {
    int32_t groesse;  // font size of the views in points
    int32_t vers;     // block version; anything but 1 gets the built-in block
    int32_t ilo;      // control of the colour dialog that had the focus last
    int32_t leerzl;   // blank space between telegrams, percent of the line height
    // Pairs: E1, S1, E2, S2, headings and window background, errors and events,
    // then four reserved.
    T_FarbIndex fi[10];
};

struct T_Einst {
    uint32_t kenn;  // file tag
    int32_t lg;     // record length
    int32_t vers;   // record version
    int32_t res12;
    int32_t format;  // output format 2..8
    int32_t res20;
    int32_t sprache;  // language number
    bool opt[kOptionCount];
    uint8_t res42[2];
    int32_t drausg;     // print dialog: output kind
    int32_t drdrucker;  // print dialog: printer entry
    int32_t drdatei;    // print dialog: file entry
    int32_t mruanz;     // recently-used names stored, 0..6
    int32_t wtop;
    int32_t wleft;
    int32_t wheight;
    int32_t wwidth;
    int32_t wstate;  // 0 no placement stored, 1 normal, 3 maximised
    T_FarbBlock farb;
    uint8_t res116[88];
    bool online;
    bool ausgonl;  // 1 online view, 0 log view
    bool zeit;     // time column shown
    uint8_t res207;
    uint8_t instpfad[kShortStringSize];  // settings file placed by an installer; written empty
    uint8_t lastsete[kShortStringSize];  // last send definition file
    uint8_t mru[kMruSlots][kShortStringSize];  // most recent first
    uint8_t lastfwp[kShortStringSize];   // last programming-device file
    uint8_t res3536[256];
};
#pragma pack(pop)

static_assert(sizeof(T_FarbBlock) == 36);
static_assert(offsetof(T_FarbBlock, groesse) == 0);
static_assert(offsetof(T_FarbBlock, vers) == 4);
static_assert(offsetof(T_FarbBlock, ilo) == 8);
static_assert(offsetof(T_FarbBlock, leerzl) == 12);
static_assert(offsetof(T_FarbBlock, fi) == 16);

static_assert(sizeof(T_Einst) == kEinstSize);
static_assert(offsetof(T_Einst, kenn) == 0);
static_assert(offsetof(T_Einst, lg) == 4);
static_assert(offsetof(T_Einst, vers) == 8);
static_assert(offsetof(T_Einst, res12) == 12);
static_assert(offsetof(T_Einst, format) == 16);
static_assert(offsetof(T_Einst, res20) == 20);
static_assert(offsetof(T_Einst, sprache) == 24);
static_assert(offsetof(T_Einst, opt) == 28);
static_assert(offsetof(T_Einst, res42) == 42);
static_assert(offsetof(T_Einst, drausg) == 44);
static_assert(offsetof(T_Einst, drdrucker) == 48);
static_assert(offsetof(T_Einst, drdatei) == 52);
static_assert(offsetof(T_Einst, mruanz) == 56);
static_assert(offsetof(T_Einst, wtop) == 60);
static_assert(offsetof(T_Einst, wleft) == 64);
static_assert(offsetof(T_Einst, wheight) == 68);
static_assert(offsetof(T_Einst, wwidth) == 72);
static_assert(offsetof(T_Einst, wstate) == 76);
static_assert(offsetof(T_Einst, farb) == 80);
static_assert(offsetof(T_Einst, farb) + offsetof(T_FarbBlock, fi) + 4 * sizeof(T_FarbIndex) == 104,
              "the fifth pair is the main window's pair");
static_assert(offsetof(T_Einst, res116) == 116);
static_assert(offsetof(T_Einst, online) == 204);
static_assert(offsetof(T_Einst, ausgonl) == 205);
static_assert(offsetof(T_Einst, zeit) == 206);
static_assert(offsetof(T_Einst, res207) == 207);
static_assert(offsetof(T_Einst, instpfad) == 208);
static_assert(offsetof(T_Einst, lastsete) == 464);
static_assert(offsetof(T_Einst, mru) == 720);
static_assert(offsetof(T_Einst, lastfwp) == 3280);
static_assert(offsetof(T_Einst, res3536) == 3536);
static_assert(sizeof(bool) == 1);

}  // namespace vt8
