#pragma once
// The log reader: a position in the log that the log view, printing and
// export move through. It reads the file through its own handle; the page
// being filled comes from the store's memory.
#include <cstdint>

#include "core/foundation/telegram_record.h"
#include "core/log/log_format.h"

namespace vt8 {

struct Program;

struct LogReader {
    int fd = -1;                        // own handle on the log file, -1 = closed
    uint8_t page[kPageSize]{};          // the page being read, scanned and trimmed
    int32_t pageNr = 0;                 // its number
    int32_t cur = kPageHeadSize;        // byte offset of the current entry
    int32_t newest = kPageHeadSize;     // byte offset of the page's newest entry
    int32_t endPage = 0;                // the last page a forward walk reaches
    int32_t overwritten = 0;            // times the store overwrote this page; the view resets it
    bool reported = false;              // a read failure was shown since opening
    int64_t steps = 0;                  // entries met since ReaderToFirst, going forward
};

// Opens the reader on the log file and goes to the last entry. When the file
// cannot be opened, catalogue text 1203 is shown and the reader works on an
// empty page.
void ReaderOpen(Program& p);
void ReaderClose(Program& p);
bool ReaderIsOpen(const Program& p);

void ReaderToLast(Program& p);
void ReaderToFirst(Program& p);

// One entry forward or back, over page boundaries; false at the ends.
bool ReaderNext(Program& p);
bool ReaderPrev(Program& p);

// As above, but only to entries that pass the output filter. Going back past
// the first passing entry with the filter on stands on that entry instead
// and gives false.
bool ReaderNextPassing(Program& p);
bool ReaderPrevPassing(Program& p);

// Moves by count entries: passing entries for |count| < 5000, every entry
// otherwise; stops at either end. Long moves go by entry number through the
// page heads, so their cost does not grow with the size of the log.
void ReaderMove(Program& p, int64_t count);

// A place of the reader to come back to.
struct ReaderPos {
    int32_t page = 0;
    int32_t cur = kPageHeadSize;
};
ReaderPos ReaderTell(const Program& p);
// Back to pos; when its page was overwritten meanwhile, to the nearest entry
// still there.
void ReaderRestore(Program& p, const ReaderPos& pos);

// The current entry (lga 0 when there is none) and whether it passes the
// output filter.
T_Telegramm ReaderEntry(const Program& p);
bool ReaderEntryPasses(const Program& p);

// Entries in the log: last number - first number + 1 (0 for an empty log).
int64_t LogEntryCount(const Program& p);

// After a walk from ReaderToFirst forward to the end: the entries of the log
// it did not meet (pages that cannot be read, entries lost to damage).
int64_t ReaderEntriesMissed(const Program& p);

}  // namespace vt8
