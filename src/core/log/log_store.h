#pragma once
// The telegram log: every received, sent and internal entry goes through
// LogTel into the page being filled; full pages go to the log file, which is
// a ring of pages. The page being filled and the state block are also written
// every few seconds, so that a crash loses at most those seconds.
#include <cstdint>

#include "core/foundation/telegram_record.h"
#include "core/log/log_format.h"
#include "core/log/online_buffer.h"

namespace vt8 {

struct Program;

// Longest time entries wait in memory before they are written to the file.
constexpr uint32_t kLogSaveIntervalMs = 2000;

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

}  // namespace vt8
