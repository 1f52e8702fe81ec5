#pragma once
// The settings file: one T_Einst image per instance in the data directory.
// Reading never trusts the file; writing goes through a storage that replaces
// the file as a whole, so a failed write keeps the previous settings.
#include <string>
#include <string_view>
#include <vector>

#include "core/foundation/settings_record.h"

namespace vt8 {

constexpr int kOptDailyLog = 13;     // one log file per day of the month
constexpr int kOptOffAtStart = 10;   // switched off at every start

// The ranges of the record's numbers.
constexpr int32_t kMinFormat = 2;       // output formats 2..8
constexpr int32_t kMaxFormat = 8;
constexpr int32_t kMinFontSize = 8;     // font size of the views in points
constexpr int32_t kMaxFontSize = 16;
constexpr int32_t kFontSizeFallback = 10;
constexpr int32_t kMaxGapPercent = 1000;  // gap between telegrams, percent of a line

// The built-in colour block, kept apart from the record: a file whose block
// is not one this program understands gets these colours.
T_FarbBlock BuiltInFarbBlock();

// The built-in settings with the given language number.
T_Einst BuiltInSettings(int language);

// Checks a file image and, when valid, replaces `einst` with it. Valid means
// exactly kEinstSize bytes with the file tag, length and version of this
// program. Values read are made safe to use: flags become 0 or 1, a language
// other than 0 or 1 keeps the current one, a colour block of another version
// or with an index outside the colour table is replaced by the built-in
// block, and every number is kept in its range (KeepInRange).
bool ParseSettingsImage(std::string_view bytes, T_Einst& einst);

// Every number of the record in its range: a choice out of range (output
// format, print output kind, window state, font size) takes the built-in
// value, a count or a placement the nearest end of its range.
void KeepInRange(T_Einst& e);

// Reads the settings file; a missing, unreadable or invalid file leaves
// `einst` as it is and gives false.
bool ReadSettingsFile(const std::string& path, T_Einst& einst);

// Brings the record into the form it is written in: the current send
// definition and programming-device file names, no installer path, this
// program's length and version.
void PrepareSettingsForWrite(T_Einst& einst, const std::string& dtSeTeLi, const std::string& dtfwp);

// The record's bytes as they go to the file.
std::string SettingsImage(const T_Einst& einst);

// The stored recently-used file names, most recent first (at most mruanz).
std::vector<std::string> StoredRecentFiles(const T_Einst& einst);

// Stores up to six names, most recent first, and their count.
void StoreRecentFiles(T_Einst& einst, const std::vector<std::string>& names);

}  // namespace vt8
