#pragma once
// Counting what a whole log holds without stepping through it: for a look
// at a large log (the command line's info), where a walk entry by entry
// would read and copy every page through the reader one at a time.
#include "core/log/log_reader.h"

namespace vt8 {

// Counts the entries a walk from ReaderToFirst forward to the end would
// meet, and leaves that count in r.steps, as that walk would, so that
// ReaderEntriesMissed then tells what cannot be read. The pages are read in
// large pieces and scanned on both cores; a page that cannot be read is
// reported through r.onReadError as the walk would report it. The reader's
// place does not change.
void ReaderCountAll(LogReader& r);

}  // namespace vt8
