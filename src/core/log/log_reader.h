#pragma once
// A log reader: a place in one log store that moves through its entries.
// Every user of the log (the log view, an export, a print, a search) has its
// own reader, each at its own place, while the store keeps appending. A
// reader reads the file through its own handle; the page being filled comes
// from the store's memory.
#include <cstdint>
#include <functional>

#include "core/foundation/telegram_record.h"
#include "core/foundation/filter_record.h"
#include "core/log/log_format.h"

namespace vt8 {

struct LogStore;

struct LogReader {
    const LogStore* store = nullptr;    // the log it reads
    const T_Filter* filter = nullptr;   // the output filter; null lets every entry pass
    // Called once per opening when a page cannot be read (or the file not
    // opened); the reader then works on an empty page.
    std::function<void()> onReadError;

    int fd = -1;                        // own handle on the log file, -1 = closed
    uint8_t page[kPageSize]{};          // the page being read, scanned and trimmed
    int32_t pageNr = 0;                 // its number
    int64_t pageSeq = 0;                // its place in the store's sequence of write pages
    int32_t cur = kPageHeadSize;        // byte offset of the current entry
    int32_t newest = kPageHeadSize;     // byte offset of the page's newest entry
    int32_t endPage = 0;                // the last page a forward walk reaches
    bool reported = false;              // a read failure was reported since opening
    int64_t steps = 0;                  // entries met since ReaderToFirst, going forward

    LogReader() = default;
    LogReader(const LogReader&) = delete;
    LogReader& operator=(const LogReader&) = delete;
    // A moved reader takes the handle along.
    LogReader(LogReader&& other) noexcept;
    LogReader& operator=(LogReader&& other) noexcept;
    ~LogReader();
};

// Opens the reader on the store's file with that output filter and goes to
// the last entry. False when the file cannot be read: the reader then works
// on an empty page (and onReadError is called).
bool ReaderOpen(LogReader& r, const LogStore& s, const T_Filter* filter);
void ReaderClose(LogReader& r);
bool ReaderIsOpen(const LogReader& r);

void ReaderToLast(LogReader& r);
void ReaderToFirst(LogReader& r);

// One entry forward or back, over page boundaries; false at the ends.
bool ReaderNext(LogReader& r);
bool ReaderPrev(LogReader& r);

// As above, but only to entries that pass the output filter. Going back past
// the first passing entry with the filter on stands on that entry instead
// and gives false.
bool ReaderNextPassing(LogReader& r);
bool ReaderPrevPassing(LogReader& r);

// Moves by count entries: passing entries for |count| < 5000, every entry
// otherwise; stops at either end. Long moves go by entry number through the
// page heads, so their cost does not grow with the size of the log.
void ReaderMove(LogReader& r, int64_t count);

// A place of the reader to come back to.
struct ReaderPos {
    int32_t page = 0;
    int32_t cur = kPageHeadSize;
};
ReaderPos ReaderTell(const LogReader& r);
// Back to pos; when its page was overwritten meanwhile, to the nearest entry
// still there.
void ReaderRestore(LogReader& r, const ReaderPos& pos);

// The current entry (lga 0 when there is none) and whether it passes the
// output filter.
T_Telegramm ReaderEntry(const LogReader& r);
void ReaderCopyEntry(const LogReader& r, T_Telegramm& te);
bool ReaderEntryPasses(const LogReader& r);

// Whether the store has started writing the page the reader holds again
// since the reader loaded it (the ring went round): what the reader shows is
// gone from the log.
bool ReaderPageOverwritten(const LogReader& r);

// After a walk from ReaderToFirst forward to the end: the entries of the log
// it did not meet (pages that cannot be read, entries lost to damage), with
// those the store found lost when it opened the file.
int64_t ReaderEntriesMissed(const LogReader& r);

// Entries in the log: last number - first number + 1 (0 for an empty log).
int64_t LogEntryCount(const LogStore& s);

}  // namespace vt8
