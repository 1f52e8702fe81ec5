/*
 * Appends logged entries to the log's ring of pages, keeping the page being filled in s.page.
 * LogTel stamps, filters and counts an entry and hands it to StoreEntry. StoreEntry chains the
 * entry into the page by its own length (lga) and its predecessor's (lgv). When a page is full it
 * is written, the write page moves round the ring, and on meeting the oldest page that page is
 * dropped. SaveWhenDue writes the write page and state block at most once per kLogSaveIntervalMs,
 * and full pages whose write failed wait in s.unwritten for TakeUnwrittenEntries.
 */
#include "core/log/log_store.h"

#include <algorithm>
#include <cstring>

#include "core/app/program.h"
#include "core/log/filter.h"
#include "core/log/log_io.h"
#include "core/log/log_page.h"

namespace vt8 {

namespace {

// Steps through unsigned arithmetic so the number wraps without overflow: 2147483647 is followed
// by -2147483648.
int32_t Next(int32_t nr) { return static_cast<int32_t>(static_cast<uint32_t>(nr) + 1u); }

// The newest entry's lga is 0 only while the zeroed page holds no entry, since every stored entry
// writes its length there.
bool WritePageIsEmpty(const LogStore& s) { return EntryLga(s.page, s.newest) == 0; }

// The log's first number as the log filter sees it: an empty log starts at
// the entry about to be stored.
int32_t FirstNumberFor(const LogStore& s, int32_t nr) {
    const bool empty = WritePageIsEmpty(s) && s.st.oldestPage == s.st.writePage;
    return empty ? nr : s.st.firstNr;
}

// The per-direction counters of entry te's direction (1..4; others are not counted).
void Count(T_RiZaehler (&counters)[4], const T_Telegramm& te) {
    if (te.ek < 1 || te.ek > 4) return;
    T_RiZaehler* c = &counters[te.ek - 1];
    if (te.ta != 4 && te.stat != 43 && te.stat != 50 && te.stat != 52) ++c->anz;
    if (te.stat < 40) ++c->fehl;
}

void SaveWhenDue(Program& p) {
    LogStore& s = p.log;
    if (!p.host || !s.unsaved) return;
    const uint32_t now = p.host->msCounter();
    // Unsigned subtraction survives the counter wrapping: savedMs 4294967000 and now 1704 give
    // 2000, so a save is due.
    if (now - s.savedMs < kLogSaveIntervalMs) return;
    s.savedMs = now;
    if (!SaveLogProgress(s)) p.av.logerr = true;
}

// The ring is full: the oldest page gives way to the new write page.
void DropOldestPage(LogStore& s) {
    // Runs once writePage has been advanced onto the oldest page, so the head read below is that
    // of the page being given up; its last number plus one becomes the log's first number. If the
    // head cannot be read, firstNr and lowTime stay as they were.
    s.st.oldestPage = (s.st.oldestPage + 1) % s.st.pageCount;
    T_PageHead h{};
    if (ReadAllAt(s.fd, &h, sizeof h, PageOffset(s.st.writePage))) {
        s.st.firstNr = Next(h.lastNr);
        s.st.lowTime = h.lastTime;
    }
}

}  // namespace

LogStore::~LogStore() { CloseFile(fd); }

// Today's date plus the millisecond time of day of the time base. Around
// midnight the clock's date and the counter's time of day may disagree by a
// few milliseconds; the date follows the time of day then.
TDateTime LogTimeNow(Program& p) {
    if (!p.host) return 0.0;
    const SystemTime now = p.host->localTime();
    const int32_t ms = static_cast<int32_t>(p.timeBase.TimeOfDayMs(*p.host));
    int32_t day = DayNumber(now.wYear, now.wMonth, now.wDay);
    // Example: the clock says 23:59:59.998 (86399998 ms) while the counter already reads 2 ms; the
    // gap exceeds half a day, so the date moves on to tomorrow.
    const int32_t clockMs = ((now.wHour * 60 + now.wMinute) * 60 + now.wSecond) * 1000 + now.wMilliseconds;
    constexpr int32_t kHalfDay = kMsPerDay / 2;
    if (clockMs - ms > kHalfDay) ++day;       // counter already past midnight
    else if (ms - clockMs > kHalfDay) --day;  // clock already past midnight
    return day + static_cast<double>(ms) / kMsPerDay;
}

T_LogState NewLogState(int32_t pageCount) {
    T_LogState st{};
    st.lg = kStateSize;
    st.pageCount = std::clamp(pageCount, 1, kMaxPages);
    return st;
}

int32_t PageCountFor(int32_t maxlog) {
    const int64_t mb = std::clamp(maxlog, 0, kMaxLogMb);
    // maxlog counts units of 1024000 bytes, limited to 0..kMaxLogMb; the result is the whole pages
    // they fill plus one, so even 0 gives one page.
    return static_cast<int32_t>((mb * 1024000 + kPageSize) / kPageSize);
}

bool WriteWritePage(LogStore& s) {
    T_PageHead h = PageHeadOf(s.page);
    h.ref = 0;
    h.newestOfs = s.newest - kPageHeadSize;
    // An empty page gets last number, time and count 0; otherwise they come from the newest entry.
    // writtenNr moves only on a successful write of a non-empty page, and writeFailed stays set
    // once any write fails.
    if (WritePageIsEmpty(s)) {
        h.lastNr = 0;
        h.lastTime = 0;
        h.count = 0;
    } else {
        const T_Telegramm last = EntryAt(s.page, s.newest);
        h.lastNr = last.nr;
        h.lastTime = last.dt;
        h.count = RelativeNumber(h.lastNr, h.firstNr);
    }
    SetPageHead(s.page, h);
    const bool ok = WriteAllAt(s.fd, s.page, kPageSize, PageOffset(s.st.writePage));
    if (!ok) s.writeFailed = true;
    else if (!WritePageIsEmpty(s)) s.writtenNr = h.lastNr;
    return ok;
}

std::vector<T_Telegramm> TakeUnwrittenEntries(LogStore& s) {
    std::vector<T_Telegramm> entries;
    auto take = [&](const uint8_t* page, bool onlyAfterWritten) {
        const PageScan scan = ScanPage(page);
        if (scan.count == 0) return;
        for (int32_t ofs = kPageHeadSize;; ofs += EntryLga(page, ofs)) {
            const T_Telegramm te = EntryAt(page, ofs);
            // The signed view of the unsigned difference keeps order across the wrap: writtenNr
            // 2147483647 and nr -2147483648 differ by 1, so that entry counts as unwritten.
            const bool after = static_cast<int32_t>(static_cast<uint32_t>(te.nr) - static_cast<uint32_t>(s.writtenNr)) > 0;
            if (!onlyAfterWritten || after) entries.push_back(te);
            if (ofs == scan.newest) break;
        }
    };
    for (const std::vector<uint8_t>& page : s.unwritten) take(page.data(), false);
    s.unwritten.clear();
    take(s.page, true);
    return entries;
}

bool SaveLogProgress(LogStore& s) {
    bool ok = true;
    if (!s.markedOpen) {
        ok = WriteAllAt(s.fd, &kLogOpen, sizeof kLogOpen, kHdrStateOfs);
        s.markedOpen = ok;
    }
    ok = ok && WriteWritePage(s);
    if (ok) {
        // Example: writePage 1, oldestPage 5, pageCount 8 give (1 - 5 + 8) % 8 + 1 = 5 pages in
        // use.
        s.st.pagesInUse =
            (s.st.writePage - s.st.oldestPage + s.st.pageCount) % s.st.pageCount + 1;
        ok = WriteAllAt(s.fd, &s.st, sizeof s.st, kStateOfs) && SyncToDisk(s.fd);
    }
    if (!ok) s.writeFailed = true;
    else s.unsaved = false;
    return ok;
}

bool StoreEntry(LogStore& s, T_Telegramm& te) {
    te.lg = std::clamp<int16_t>(te.lg, 0, kMaxFrameLength);
    // The number is taken before anything can fail, so even when the full page cannot be written
    // the entry is still numbered and stored in the new page.
    te.nr = Next(s.st.lastNr);
    s.st.lastNr = te.nr;
    s.st.newTime = te.dt;

    const int32_t length = EntryLength(te.lg);
    // q is the byte after the newest entry; on an empty page that entry's lga is 0, so q is
    // kPageHeadSize.
    int32_t q = s.newest + EntryLga(s.page, s.newest);
    bool ok = true;
    if (q + length > kPageSize) {
        ok = WriteWritePage(s);
        // What the file did not take stays in memory for the log that takes over.
        if (!ok) {
            if (s.unwritten.size() >= kMaxUnwrittenPages) s.unwritten.erase(s.unwritten.begin());
            s.unwritten.emplace_back(s.page, s.page + kPageSize);
        }
        s.st.writePage = (s.st.writePage + 1) % s.st.pageCount;
        ++s.pagesStarted;
        if (s.st.writePage == s.st.oldestPage) DropOldestPage(s);
        std::memset(s.page, 0, sizeof s.page);
        s.newest = kPageHeadSize;
        q = kPageHeadSize;
    }
    // The first entry of a page fills the page head; when the page is also the oldest in use, it
    // starts the log's first number and low time as well.
    if (q == kPageHeadSize) {
        T_PageHead h = PageHeadOf(s.page);
        h.firstNr = te.nr;
        h.firstTime = te.dt;
        SetPageHead(s.page, h);
        if (s.st.oldestPage == s.st.writePage) {
            s.st.firstNr = te.nr;
            s.st.lowTime = te.dt;
        }
        te.lgv = 0;
    } else {
        // lgv holds the previous entry's length so the chain can be walked backwards; a page's
        // first entry has 0.
        te.lgv = EntryLga(s.page, s.newest);
    }
    te.lga = static_cast<uint16_t>(length);
    std::memcpy(s.page + q, &te, length);
    s.newest = q;
    s.unsaved = true;
    s.changed = true;
    return ok;
}

void LogTel(Program& p, T_Telegramm& te) {
    LogStore& s = p.log;
    p.av.logsave = true;
    te.dt = LogTimeNow(p);
    // The number the entry would get is given to the filter; an entry the filter refuses returns
    // without taking a number or being counted, though logsave is already set.
    te.nr = Next(s.st.lastNr);
    if (p.ap.lflt.aktiv && !FilterCriteriaPass(p.ap.lflt, te, FirstNumberFor(s, te.nr))) return;
    Count(p.zaehler, te);
    if (!StoreEntry(s, te)) p.av.logerr = true;
    if (FilterPasses(p.ap.aflt, te, s.st.firstNr)) OnlinePut(s.online, te);
    if (p.onLogged) p.onLogged(te);
    SaveWhenDue(p);
}

void LogPeriodic(Program& p) { SaveWhenDue(p); }

}  // namespace vt8
