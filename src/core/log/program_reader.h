#pragma once
// A reader over the program's own log, as the windows use one: it sees the
// output filter of the general parameters, and a page that cannot be read is
// shown once per opening with catalogue text 1203.
#include "core/log/log_reader.h"

namespace vt8 {

struct Program;

// Opens r on p's log and goes to the last entry; false when the file cannot
// be read (r then works on an empty page).
bool OpenLogReader(Program& p, LogReader& r);

}  // namespace vt8
