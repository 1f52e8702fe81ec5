#pragma once
// The layout of a log file: the 2000-byte header shared with the send
// definition file, the 128-byte state block, then pages of 32768 bytes used
// as a ring. Entries are the leading bytes of their T_Telegramm, chained by
// lga (forwards) and lgv (backwards) inside their page.
#include <cstddef>
#include <cstdint>
#include <sys/types.h>

#include "core/foundation/file_header.h"
#include "core/foundation/tdatetime.h"
#include "core/foundation/telegram_record.h"

namespace vt8 {

// Header offset 8: 2000 once the log was closed properly; 2128 while it is
// open (or when the program ended without closing it).
constexpr uint32_t kHdrStateOfs = 8;
constexpr int32_t kLogClosed = 2000;
constexpr int32_t kLogOpen = 2128;

constexpr int32_t kStateOfs = 2000;
constexpr int32_t kStateSize = 128;
constexpr int32_t kPagesOfs = kStateOfs + kStateSize;  // 2128
constexpr int32_t kPageSize = 32768;
constexpr int32_t kPageHeadSize = 64;

// The ring size the general parameters allow (maxlog 0..2000 MB).
constexpr int32_t kMaxLogMb = 2000;
constexpr int32_t kMaxPages = (kMaxLogMb * int64_t{1024000} + kPageSize) / kPageSize;

#pragma pack(push, 1)

// The state block: kept in memory while the log is open, stored at offset 2000.
struct T_LogState {
    int32_t lg;           // 128
    int32_t pageCount;    // fixed when the file is created
    int32_t oldestPage;
    int32_t writePage;    // the page being filled
    int32_t pagesInUse;   // set when the log is closed
    int32_t firstNr;      // oldest entry still in the log
    int32_t lastNr;       // newest entry; the next one gets lastNr + 1
    TDateTime lowTime;    // first entry, or the newest discarded one
    TDateTime newTime;    // newest entry
    int32_t f0;
    int32_t overwritten;  // no meaning on disk
    uint8_t f1[76];
};

// The first 64 bytes of a page.
struct T_PageHead {
    uint32_t ref;         // 0 in the file
    int32_t newestOfs;    // newest entry, counted from byte 64
    int32_t firstNr;
    int32_t lastNr;       // written with the page
    TDateTime firstTime;
    TDateTime lastTime;   // written with the page
    int32_t count;        // lastNr - firstNr + 1, written with the page
    uint8_t f0[28];
};

#pragma pack(pop)

static_assert(sizeof(T_LogState) == kStateSize);
static_assert(offsetof(T_LogState, pageCount) == 4);
static_assert(offsetof(T_LogState, oldestPage) == 8);
static_assert(offsetof(T_LogState, writePage) == 12);
static_assert(offsetof(T_LogState, pagesInUse) == 16);
static_assert(offsetof(T_LogState, firstNr) == 20);
static_assert(offsetof(T_LogState, lastNr) == 24);
static_assert(offsetof(T_LogState, lowTime) == 28);
static_assert(offsetof(T_LogState, newTime) == 36);
static_assert(offsetof(T_LogState, f0) == 44);
static_assert(offsetof(T_LogState, overwritten) == 48);
static_assert(offsetof(T_LogState, f1) == 52);

static_assert(sizeof(T_PageHead) == kPageHeadSize);
static_assert(offsetof(T_PageHead, newestOfs) == 4);
static_assert(offsetof(T_PageHead, firstNr) == 8);
static_assert(offsetof(T_PageHead, lastNr) == 12);
static_assert(offsetof(T_PageHead, firstTime) == 16);
static_assert(offsetof(T_PageHead, lastTime) == 24);
static_assert(offsetof(T_PageHead, count) == 32);
static_assert(offsetof(T_PageHead, f0) == 36);

// The head of an entry: everything up to the frame bytes.
constexpr int32_t kEntryHeadSize = offsetof(T_Telegramm, b);
constexpr int32_t kMaxFrameLength = sizeof(T_Telegramm::b);
constexpr int32_t kMinEntrySize = 32;

// Bytes an entry with frame length lg takes: lg + 32, rounded up to even.
// lg must lie in 0..270.
constexpr int32_t EntryLength(int32_t lg) { return (lg + 33) & ~1; }
static_assert(EntryLength(0) == 32 && EntryLength(1) == 34 && EntryLength(2) == 34);
static_assert(EntryLength(kMaxFrameLength) == sizeof(T_Telegramm));

// Ring size in pages for maxlog megabytes; values outside 0..2000 are taken
// as the nearest end of that range.
int32_t PageCountFor(int32_t maxlog);

// File offset of page n.
constexpr off_t PageOffset(int32_t n) { return kPagesOfs + off_t{kPageSize} * n; }

}  // namespace vt8
