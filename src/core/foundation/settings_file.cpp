/*
 * Builds, checks and stores the per-instance T_Einst settings record. ReadSettingsFile reads at
 * most one byte more than a record, and ParseSettingsImage accepts only an image of exactly the
 * record size with the right tag, length and version. It turns flags into 0 or 1 on the raw bytes,
 * then repairs the colour block and language and calls KeepInRange. For writing,
 * PrepareSettingsForWrite sets the stored names and header and SettingsImage gives the bytes; the
 * recent-file helpers convert between UTF-8 names and the record's short strings.
 */
#include "core/foundation/settings_file.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <fstream>

#include "core/foundation/regular_file.h"
#include "core/foundation/text_encoding.h"

namespace vt8 {

namespace {

constexpr int kColourTableSize = 20;  // colour indices run 0..19

// Offsets of the record's flags: a stored byte other than 0 or 1 must not
// reach a bool.
constexpr std::array kFlagOffsets = {
    offsetof(T_Einst, online), offsetof(T_Einst, ausgonl), offsetof(T_Einst, zeit)};

// Placement values beyond any screen.
constexpr int32_t kMaxPlacement = 100000;

// The foreground and background index of each entry must both be below 20.
bool ColourIndicesValid(const T_FarbBlock& block) {
    return std::all_of(std::begin(block.fi), std::end(block.fi), [](const T_FarbIndex& p) {
        return p.fg < kColourTableSize && p.hg < kColourTableSize;
    });
}

}  // namespace

T_FarbBlock BuiltInFarbBlock() {
    T_FarbBlock b{};
    b.groesse = 9;
    b.vers = kFarbBlockVersion;
    b.ilo = 0;
    b.leerzl = 50;
    // Only the first six colour pairs are set, all on background 15; the other entries stay 0 from
    // value-initialisation.
    const uint8_t fg[6] = {2, 1, 4, 7, 16, 3};
    for (int i = 0; i < 6; ++i) {
        b.fi[i].fg = fg[i];
        b.fi[i].hg = 15;
    }
    return b;
}

T_Einst BuiltInSettings(int language) {
    T_Einst e{};
    e.kenn = kSettingsFileTag;
    e.lg = kEinstSize;
    e.vers = kEinstVersion;
    e.format = 3;
    e.sprache = language;
    for (int i : {0, 1, 11, 12}) e.opt[i] = true;
    e.farb = BuiltInFarbBlock();
    e.ausgonl = true;
    e.zeit = true;
    return e;
}

bool ParseSettingsImage(std::string_view bytes, T_Einst& einst) {
    if (bytes.size() != static_cast<size_t>(kEinstSize)) return false;
    std::array<uint8_t, kEinstSize> raw;
    std::memcpy(raw.data(), bytes.data(), raw.size());
    // Flags are cleaned in the byte array before the copy into the struct, so no bool member ever
    // holds anything but 0 or 1; a stored 7 becomes 1.
    for (int i = 0; i < kOptionCount; ++i) raw[offsetof(T_Einst, opt) + i] = raw[offsetof(T_Einst, opt) + i] != 0;
    for (size_t off : kFlagOffsets) raw[off] = raw[off] != 0;

    T_Einst e;
    std::memcpy(&e, raw.data(), raw.size());
    if (e.kenn != kSettingsFileTag || e.lg != kEinstSize || e.vers != kEinstVersion) return false;

    if (e.farb.vers != kFarbBlockVersion || !ColourIndicesValid(e.farb)) e.farb = BuiltInFarbBlock();
    if (e.sprache != 0 && e.sprache != 1) e.sprache = einst.sprache;
    KeepInRange(e);
    // einst is replaced only after every check has passed; on a false return it is untouched.
    einst = e;
    return true;
}

void KeepInRange(T_Einst& e) {
    // Fallback values come from the built-in record: format 9 becomes 3, and a wtop of -200000
    // becomes -100000.
    const T_Einst d = BuiltInSettings(e.sprache);
    // A choice out of its range takes the built-in value; a number takes
    // the nearest end of its range.
    if (e.format < kMinFormat || e.format > kMaxFormat) e.format = d.format;
    if (e.drausg < 0 || e.drausg > 2) e.drausg = d.drausg;
    if (e.wstate != 0 && e.wstate != 1 && e.wstate != 3) e.wstate = 0;
    e.drdrucker = std::clamp(e.drdrucker, -1, kMaxPlacement);
    e.drdatei = std::clamp(e.drdatei, -1, kMaxPlacement);
    e.mruanz = std::clamp(e.mruanz, 0, kMruMax);
    e.wtop = std::clamp(e.wtop, -kMaxPlacement, kMaxPlacement);
    e.wleft = std::clamp(e.wleft, -kMaxPlacement, kMaxPlacement);
    e.wheight = std::clamp(e.wheight, 0, kMaxPlacement);
    e.wwidth = std::clamp(e.wwidth, 0, kMaxPlacement);
    if (e.farb.groesse < kMinFontSize || e.farb.groesse > kMaxFontSize) e.farb.groesse = kFontSizeFallback;
    e.farb.ilo = std::clamp(e.farb.ilo, 0, 255);
    e.farb.leerzl = std::clamp(e.farb.leerzl, 0, kMaxGapPercent);
}

bool ReadSettingsFile(const std::string& path, T_Einst& einst) {
    // A longer file than a record is refused by the parser.
    const std::optional<std::string> bytes = ReadRegularFile(path, kEinstSize + 1);
    return bytes && ParseSettingsImage(*bytes, einst);
}

void PrepareSettingsForWrite(T_Einst& einst, const std::string& dtSeTeLi, const std::string& dtfwp) {
    Utf8ToShortString(dtSeTeLi, einst.lastsete, sizeof einst.lastsete);
    Utf8ToShortString(dtfwp, einst.lastfwp, sizeof einst.lastfwp);
    Utf8ToShortString("", einst.instpfad, sizeof einst.instpfad);
    einst.kenn = kSettingsFileTag;
    einst.lg = kEinstSize;
    einst.vers = kEinstVersion;
}

std::string SettingsImage(const T_Einst& einst) {
    return std::string(reinterpret_cast<const char*>(&einst), sizeof einst);
}

std::vector<std::string> StoredRecentFiles(const T_Einst& einst) {
    std::vector<std::string> names;
    // The count is clamped again so that an out-of-range mruanz never indexes past mru.
    const int count = std::clamp(einst.mruanz, 0, kMruMax);
    for (int i = 0; i < count; ++i) names.push_back(ShortStringToUtf8(einst.mru[i], sizeof einst.mru[i]));
    return names;
}

void StoreRecentFiles(T_Einst& einst, const std::vector<std::string>& names) {
    // At most kMruMax names are stored; slots beyond count keep their old contents, and only
    // mruanz limits what is read back.
    const int count = static_cast<int>(std::min<size_t>(names.size(), kMruMax));
    for (int i = 0; i < count; ++i) Utf8ToShortString(names[static_cast<size_t>(i)], einst.mru[i], sizeof einst.mru[i]);
    einst.mruanz = count;
}

}  // namespace vt8
