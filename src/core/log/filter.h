#pragma once
// The output and log filters: which entries are shown and printed, and which
// are stored at all.
#include <cstdint>

#include "core/foundation/telegram_record.h"
#include "core/foundation/filter_record.h"

namespace vt8 {

// The entry's number relative to the log, the value row 0 tests.
int32_t RelativeNumber(int32_t nr, int32_t firstNr);

// The criteria alone (time, direction, status, rows, data kind), as the log
// store applies the log filter before an entry is stored. firstNr is the
// log's first number, for the relative number of row 0.
bool FilterCriteriaPass(const T_Filter& f, const T_Telegramm& te, int32_t firstNr);

// An empty slot never passes; a filter that is switched off passes every
// entry; otherwise the criteria decide.
bool FilterPasses(const T_Filter& f, const T_Telegramm& te, int32_t firstNr);

// Fixes the row kinds and count, makes empty status and mask choices mean
// "all", and computes def.
void NormaliseFilter(T_Filter& f);

}  // namespace vt8
