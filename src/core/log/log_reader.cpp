#include "core/log/log_reader.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <utility>

#include "core/log/filter.h"
#include "core/log/log_io.h"
#include "core/log/log_page.h"
#include "core/log/log_store.h"

namespace vt8 {

namespace {

// A damaged file could fail every page; one report per opening is enough.
void ReportReadError(LogReader& r) {
    if (r.reported) return;
    r.reported = true;
    if (r.onReadError) r.onReadError();
}

void SetEmptyPage(LogReader& r) {
    std::memset(r.page, 0, sizeof r.page);
    r.cur = r.newest = kPageHeadSize;
}

int32_t PageCount(const LogReader& r) { return r.store->st.pageCount; }

// Page n into the reader: the write page from the store's memory, any other
// from the file, cut back to its valid entries.
void LoadPage(LogReader& r, int32_t n) {
    const LogStore& s = *r.store;
    r.pageNr = n;
    r.pageSeq = s.pagesStarted - (s.st.writePage - n + s.st.pageCount) % s.st.pageCount;
    int32_t held = kPageSize;
    if (n == s.st.writePage) {
        std::memcpy(r.page, s.page, sizeof r.page);
    } else {
        // A file cut short keeps what it holds of the page.
        const ssize_t got = ReadAt(r.fd, r.page, sizeof r.page, PageOffset(n));
        held = static_cast<int32_t>(std::max<ssize_t>(got, 0));
        if (held < kPageSize) {
            std::memset(r.page + held, 0, sizeof r.page - static_cast<size_t>(held));
            ReportReadError(r);
        }
    }
    PageScan scan = ScanPage(r.page, held);
    if (scan.damaged) scan = RepairPage(r.page, scan);
    else TrimPage(r.page, scan);
    r.newest = scan.newest;
}

bool OnEmpty(const LogReader& r) { return EntryLga(r.page, r.cur) == 0; }

// After a page was loaded again the current offset must still start an entry
// (the page may have been overwritten meanwhile); otherwise take the newest.
void KeepOnChain(LogReader& r) {
    int32_t o = kPageHeadSize;
    while (o < r.cur) {
        const uint16_t length = EntryLga(r.page, o);
        if (length == 0) break;
        o += length;
    }
    if (o != r.cur || (OnEmpty(r) && r.cur != kPageHeadSize)) r.cur = r.newest;
}

int32_t PageAfter(const LogReader& r, int32_t n) { return (n + 1) % PageCount(r); }
int32_t PageBefore(const LogReader& r, int32_t n) { return (n + PageCount(r) - 1) % PageCount(r); }

// Pages in use, counted from the oldest page to the write page.
int32_t PagesInUse(const LogStore& s) {
    return (s.st.writePage - s.st.oldestPage + s.st.pageCount) % s.st.pageCount + 1;
}

// The first number of page n, counted from the log's first number; -1 when
// the page holds no entry or its head cannot be believed.
int64_t PageFirstRelative(const LogReader& r, int32_t n) {
    const LogStore& s = *r.store;
    T_PageHead h{};
    if (n == s.st.writePage) {
        if (EntryLga(s.page, kPageHeadSize) == 0) return -1;
        h = PageHeadOf(s.page);
    } else if (!ReadAllAt(r.fd, &h, sizeof h, PageOffset(n))) {
        return -1;
    }
    const int64_t rel = int64_t{h.firstNr} - s.st.firstNr;
    return rel >= 0 && rel <= int64_t{s.st.lastNr} - s.st.firstNr ? rel : -1;
}

// Stands on the entry whose number is the log's first number + rel, or the
// nearest one after it. Numbers rise from page to page round the ring, so a
// binary search over the page heads finds the page; a head that cannot be
// believed (a damaged file) only makes the landing less exact.
void SeekRelative(LogReader& r, int64_t rel) {
    const LogStore& s = *r.store;
    const int32_t oldest = s.st.oldestPage;
    int32_t lo = 0;
    int32_t hi = PagesInUse(s) - 1;
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo + 1) / 2;
        const int64_t first = PageFirstRelative(r, (oldest + mid) % s.st.pageCount);
        if (first >= 0 && first <= rel) lo = mid;
        else hi = mid - 1;
    }
    r.endPage = s.st.writePage;
    LoadPage(r, (oldest + lo) % s.st.pageCount);
    r.cur = kPageHeadSize;
    if (OnEmpty(r)) {
        if (!ReaderNext(r)) ReaderPrev(r);
        return;
    }
    while (r.cur != r.newest && int64_t{EntryAt(r.page, r.cur).nr} - s.st.firstNr < rel)
        r.cur += EntryLga(r.page, r.cur);
}

bool Step(LogReader& r) {
    const LogStore& s = *r.store;
    const ReaderPos start = ReaderTell(r);
    // Each pass either returns or moves on by a page: empty (damaged) pages
    // are passed over, and the walk cannot go round the ring more than once.
    for (int32_t pass = 0; pass <= s.st.pageCount; ++pass) {
        if (r.cur != r.newest) {
            r.cur += EntryLga(r.page, r.cur);
            return true;
        }
        if (r.pageNr != r.endPage) {
            LoadPage(r, PageAfter(r, r.pageNr));
            r.cur = kPageHeadSize;
            if (!OnEmpty(r)) return true;
            continue;
        }
        // On the end page, which may have grown since it was read.
        const bool wasEmpty = OnEmpty(r);
        LoadPage(r, r.pageNr);
        KeepOnChain(r);
        if (wasEmpty && !OnEmpty(r)) return true;
        if (r.cur != r.newest) {
            r.cur += EntryLga(r.page, r.cur);
            return true;
        }
        if (s.st.writePage == r.endPage) break;
        r.endPage = s.st.writePage;
        LoadPage(r, PageAfter(r, r.pageNr));
        r.cur = kPageHeadSize;
        if (!OnEmpty(r)) return true;
    }
    ReaderRestore(r, start);
    return false;
}

}  // namespace

LogReader::~LogReader() { CloseFile(fd); }

LogReader::LogReader(LogReader&& other) noexcept { *this = std::move(other); }

LogReader& LogReader::operator=(LogReader&& other) noexcept {
    if (this == &other) return *this;
    CloseFile(fd);
    store = other.store;
    filter = other.filter;
    onReadError = std::move(other.onReadError);
    fd = std::exchange(other.fd, -1);
    std::memcpy(page, other.page, sizeof page);
    pageNr = other.pageNr;
    pageSeq = other.pageSeq;
    cur = other.cur;
    newest = other.newest;
    endPage = other.endPage;
    reported = other.reported;
    steps = other.steps;
    return *this;
}

ReaderPos ReaderTell(const LogReader& r) { return {r.pageNr, r.cur}; }

void ReaderRestore(LogReader& r, const ReaderPos& pos) {
    if (r.pageNr != pos.page) LoadPage(r, pos.page);
    r.cur = pos.cur;
    KeepOnChain(r);
}

bool ReaderOpen(LogReader& r, const LogStore& s, const T_Filter* filter) {
    CloseFile(r.fd);
    r.store = &s;
    r.filter = filter;
    r.reported = false;
    // An own handle on the store's file: it stays on that file whatever
    // becomes of the name, and reads never disturb the writer.
    r.fd = s.fd >= 0 ? ::fcntl(s.fd, F_DUPFD_CLOEXEC, 0) : -1;
    if (r.fd < 0) {
        ReportReadError(r);
        SetEmptyPage(r);
        return false;
    }
    ReaderToLast(r);
    return true;
}

void ReaderClose(LogReader& r) { CloseFile(r.fd); }

bool ReaderIsOpen(const LogReader& r) { return r.fd >= 0; }

void ReaderToLast(LogReader& r) {
    LoadPage(r, r.store->st.writePage);
    r.cur = r.newest;
    r.endPage = r.store->st.writePage;
}

void ReaderToFirst(LogReader& r) {
    LoadPage(r, r.store->st.oldestPage);
    r.cur = kPageHeadSize;
    r.steps = OnEmpty(r) ? 0 : 1;
}

bool ReaderNext(LogReader& r) {
    if (!Step(r)) return false;
    ++r.steps;
    return true;
}

bool ReaderPrev(LogReader& r) {
    const ReaderPos start = ReaderTell(r);
    for (int32_t pass = 0; pass <= PageCount(r); ++pass) {
        if (r.cur != kPageHeadSize) {
            r.cur -= EntryLgv(r.page, r.cur);
            return true;
        }
        if (r.pageNr == r.store->st.oldestPage) break;
        LoadPage(r, PageBefore(r, r.pageNr));
        r.cur = r.newest;
        if (!OnEmpty(r)) return true;
    }
    ReaderRestore(r, start);
    return false;
}

namespace {

bool FilterOn(const LogReader& r) { return r.filter && r.filter->aktiv; }

}  // namespace

bool ReaderEntryPasses(const LogReader& r) {
    // Without the filter only an entry's presence counts: walks over the log
    // need no copy of each entry for that.
    if (!FilterOn(r)) return EntryPresent(r.page, r.cur);
    return FilterPasses(*r.filter, ReaderEntry(r), r.store->st.firstNr);
}

bool ReaderNextPassing(LogReader& r) {
    const ReaderPos start = ReaderTell(r);
    while (ReaderNext(r))
        if (ReaderEntryPasses(r)) return true;
    ReaderRestore(r, start);
    return false;
}

bool ReaderPrevPassing(LogReader& r) {
    while (ReaderPrev(r))
        if (ReaderEntryPasses(r)) return true;
    // At the start: with the filter on, stand on the first entry that passes.
    if (FilterOn(r) && !ReaderEntryPasses(r)) ReaderNextPassing(r);
    return false;
}

void ReaderMove(LogReader& r, int64_t count) {
    const bool filtered = count > -5000 && count < 5000;
    const T_Telegramm here = ReaderEntry(r);
    if (!filtered && here.lga != 0) {
        const T_LogState& st = r.store->st;
        const int64_t last = int64_t{st.lastNr} - st.firstNr;
        const int64_t rel = int64_t{here.nr} - st.firstNr + count;
        SeekRelative(r, std::clamp<int64_t>(rel, 0, last));
        return;
    }
    for (int64_t i = 0; i < count; ++i)
        if (!(filtered ? ReaderNextPassing(r) : ReaderNext(r))) return;
    for (int64_t i = 0; i > count; --i)
        if (!(filtered ? ReaderPrevPassing(r) : ReaderPrev(r))) return;
}

T_Telegramm ReaderEntry(const LogReader& r) { return EntryAt(r.page, r.cur); }

void ReaderCopyEntry(const LogReader& r, T_Telegramm& te) { CopyEntryAt(r.page, r.cur, te); }

bool ReaderPageOverwritten(const LogReader& r) {
    return r.store && ReaderIsOpen(r) && r.store->pagesStarted - r.pageSeq >= r.store->st.pageCount;
}

int64_t ReaderEntriesMissed(const LogReader& r) {
    return std::max<int64_t>(0, LogEntryCount(*r.store) - r.steps) + r.store->lostEntries;
}

int64_t LogEntryCount(const LogStore& s) {
    const T_LogState& st = s.st;
    if (st.lastNr == 0 && EntryLga(s.page, s.newest) == 0) return 0;
    const int64_t n = int64_t{st.lastNr} - st.firstNr + 1;
    return n > 0 ? n : 0;
}

}  // namespace vt8
