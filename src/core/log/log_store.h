#pragma once
// The telegram log: every received, sent and internal entry goes through
// LogTel into the page being filled; full pages go to the log file, which is
// a ring of pages. The page being filled and the state block are also written
// every few seconds, so that a crash loses at most those seconds.
#include <cstdint>
#include <string>
#include <vector>

#include "core/foundation/telegram_record.h"
#include "core/log/log_format.h"
#include "core/log/online_buffer.h"

namespace vt8 {

struct Program;

// Longest time entries wait in memory before they are written to the file.
constexpr uint32_t kLogSaveIntervalMs = 2000;
// Full pages that could not be written, kept in memory for the log that
// takes over; beyond these the oldest are given up.
constexpr size_t kMaxUnwrittenPages = 64;

// Entries a log that could not be written handed on to the log that took
// over, with their numbers in both.
struct HandedOn {
    std::string from;       // the log that failed
    int64_t count = 0;
    int32_t firstNr = 0;    // their numbers there
    int32_t lastNr = 0;
    int32_t newFirstNr = 0;  // and in the log that took them
    int32_t newLastNr = 0;
};

struct LogStore {
    T_LogState st{.lg = kStateSize, .pageCount = 1};
    int fd = -1;                        // the log file; -1 = none open
    bool readOnly = false;              // opened only to be read: nothing is ever written to it
    uint8_t page[kPageSize]{};          // the write page
    int32_t newest = kPageHeadSize;     // byte offset of its newest entry (64 when empty)
    // Write pages started since the store was made: readers learn from it
    // whether the page they hold has been started again.
    int64_t pagesStarted = 0;
    OnlineBuffer online;
    bool unsaved = false;      // entries arrived since the file was last brought up to date
    bool markedOpen = false;   // the header on disk says "open" (offset 8 = 2128)
    bool writeFailed = false;  // a write failed since opening: never mark the file closed
    uint32_t savedMs = 0;      // millisecond counter at the last save
    // The newest entry the file has taken; the entries after it live only
    // in memory: in the write page and in the full pages that could not be
    // written.
    int32_t writtenNr = 0;
    std::vector<std::vector<uint8_t>> unwritten;
    HandedOn handedOn;         // set when this log took entries over from a failed one
    // A log found damaged when it was opened: its entries were recovered
    // from the pages, and those its state block counted that no page holds
    // any more are lost. Its file is left as it is unless entries are added.
    bool recovered = false;
    int64_t lostEntries = 0;
    bool changed = false;      // entries were added since the file was opened or created

    LogStore() = default;
    LogStore(const LogStore&) = delete;
    LogStore& operator=(const LogStore&) = delete;
    // Releases the file handle; writing is CloseLog's or FlushLog's work.
    ~LogStore();
};

// The state of a new, empty log with that many pages.
T_LogState NewLogState(int32_t pageCount);

// Appends an entry to the log: stamps date, time and running number, applies
// the log filter, counts it per direction, stores it and offers it to the
// online view. The caller's record receives dt, nr, lga and lgv. Calls
// Program::onLogged for every entry it stores. A failed write sets logerr.
void LogTel(Program& p, T_Telegramm& te);

// For the timer tick: writes entries that have waited kLogSaveIntervalMs in
// memory to the file. A failed write sets logerr.
void LogPeriodic(Program& p);

// The time stamp of an entry logged now: today's date and the time of day
// (0 without a host).
TDateTime LogTimeNow(Program& p);

// Stores an entry that already carries its time stamp as the next entry of
// the store: numbers it, starts the next page when this one is full (dropping
// the oldest page when the ring is full) and chains it into the write page.
// Used by LogTel and for writing a second log file. False when a full page
// could not be written.
bool StoreEntry(LogStore& s, T_Telegramm& te);

// Writes the write page and the state block and forces them to the disk;
// the first time after opening it also marks the file as open.
bool SaveLogProgress(LogStore& s);

// Writes the write page with its last number, last time and count.
bool WriteWritePage(LogStore& s);

// The entries the file has not taken, oldest first: those of the full pages
// that could not be written, then those of the write page after the newest
// one written. The kept pages are given up.
std::vector<T_Telegramm> TakeUnwrittenEntries(LogStore& s);

}  // namespace vt8
