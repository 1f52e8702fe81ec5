#pragma once
// What editing a filter in its dialog does to the filter: the highest value
// each row accepts and Reset.
#include <cstdint>

#include "core/foundation/app_records.h"
#include "core/foundation/filter_record.h"

namespace vt8 {

// The highest value the dialog accepts in row r (0..3): relative number,
// frame length, the station mask, telegram number.
int32_t FilterRowHighest(const T_AllgVar& av, int r);

// Reset: 212 zero bytes, normalised.
void ResetFilter(T_Filter& f);

}  // namespace vt8
