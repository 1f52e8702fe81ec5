#pragma once
// What editing a filter in its dialog does to the program: the highest value
// each row accepts, Reset, and storing the edited copy.
#include <cstdint>

#include "core/log/filter_record.h"

namespace vt8 {

struct Program;

// The highest value the dialog accepts in row r (0..3): relative number,
// frame length, the station mask, telegram number.
int32_t FilterRowHighest(const Program& p, int r);

// Reset: 212 zero bytes, normalised.
void ResetFilter(T_Filter& f);

// The edited copy normalised and stored as the log filter or the output
// filter, switched on exactly when it defines something; then the display of
// the filter (or of the log filter's status panel) and a plain view rebuild.
void StoreEditedFilter(Program& p, bool logFilter, T_Filter edited);

}  // namespace vt8
