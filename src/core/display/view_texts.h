#pragma once
// Texts the views, printouts and exports put above the telegram lines.
#include <cstdint>
#include <string>

#include "core/foundation/catalogue.h"
#include "core/foundation/settings_record.h"
#include "core/foundation/tdatetime.h"

namespace vt8 {

struct Program;

// Which view is shown, whether a filter is at work, the output format and
// the time column: catalogue texts 421 + ausgonl, 1212 or 1213,
// 407 + format, 407 + zeit.
std::string ViewStatusText(const Program& p);

// The column heading above the lines: catalogue text 1173 in the export
// format, 178 in the others.
const std::string& ColumnHeadingText(const TextList& texts, const T_Einst& einst);

// The day number of a time stamp; 0 for one that cannot be decoded. Views
// and printouts put a date line where it changes.
int32_t DayOfStamp(TDateTime dt);

// The date in the language's long form: "Dienstag, 5. März 2024" (German),
// "Tuesday, March 5, 2024" (otherwise); empty for a stamp that cannot be decoded.
std::string LongDate(TDateTime dt, int language);

}  // namespace vt8
