#pragma once
// The telegram log: every received, sent and internal entry goes through LogTel.
#include "core/foundation/telegram_record.h"

namespace vt8 {

struct Program;

// Appends an entry to the log: stamps date, time and running number, applies
// the log filter, counts it per direction, stores it and offers it to the
// online view. Calls Program::onLogged for every entry it stores.
void LogTel(Program& p, T_Telegramm& te);

}  // namespace vt8
