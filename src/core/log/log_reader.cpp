#include "core/log/log_reader.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>

#include "core/app/program.h"
#include "core/foundation/catalogue.h"
#include "core/log/filter.h"
#include "core/log/log_io.h"
#include "core/log/log_page.h"

namespace vt8 {

namespace {

// A damaged file could fail every page; one notice per opening is enough.
void ShowReadError(Program& p) {
    LogReader& r = p.log.rd;
    if (r.reported) return;
    r.reported = true;
    if (p.host) p.host->notice(Txt(p.av.TxtList, 1203), NoticeSymbol::Error, NoticeButtons::Ok);
}

void SetEmptyPage(LogReader& r) {
    std::memset(r.page, 0, sizeof r.page);
    r.cur = r.newest = kPageHeadSize;
}

// Page n into the reader: the write page from the store's memory, any other
// from the file, cut back to its valid entries.
void LoadPage(Program& p, int32_t n) {
    const LogStore& s = p.log;
    LogReader& r = p.log.rd;
    r.pageNr = n;
    int32_t held = kPageSize;
    if (n == s.st.writePage) {
        std::memcpy(r.page, s.page, sizeof r.page);
    } else {
        // A file cut short keeps what it holds of the page.
        const ssize_t got = ReadAt(r.fd, r.page, sizeof r.page, PageOffset(n));
        held = static_cast<int32_t>(std::max<ssize_t>(got, 0));
        if (held < kPageSize) {
            std::memset(r.page + held, 0, sizeof r.page - static_cast<size_t>(held));
            ShowReadError(p);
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

int32_t PageAfter(const Program& p, int32_t n) { return (n + 1) % p.log.st.pageCount; }
int32_t PageBefore(const Program& p, int32_t n) {
    return (n + p.log.st.pageCount - 1) % p.log.st.pageCount;
}

// Pages in use, counted from the oldest page to the write page.
int32_t PagesInUse(const LogStore& s) {
    return (s.st.writePage - s.st.oldestPage + s.st.pageCount) % s.st.pageCount + 1;
}

// The first number of page n, counted from the log's first number; -1 when
// the page holds no entry or its head cannot be believed.
int64_t PageFirstRelative(const Program& p, int32_t n) {
    const LogStore& s = p.log;
    T_PageHead h{};
    if (n == s.st.writePage) {
        if (EntryLga(s.page, kPageHeadSize) == 0) return -1;
        h = PageHeadOf(s.page);
    } else if (!ReadAllAt(s.rd.fd, &h, sizeof h, PageOffset(n))) {
        return -1;
    }
    const int64_t rel = int64_t{h.firstNr} - s.st.firstNr;
    return rel >= 0 && rel <= int64_t{s.st.lastNr} - s.st.firstNr ? rel : -1;
}

// Stands on the entry whose number is the log's first number + rel, or the
// nearest one after it. Numbers rise from page to page round the ring, so a
// binary search over the page heads finds the page; a head that cannot be
// believed (a damaged file) only makes the landing less exact.
void SeekRelative(Program& p, int64_t rel) {
    LogReader& r = p.log.rd;
    const int32_t oldest = p.log.st.oldestPage;
    const int32_t pageCount = p.log.st.pageCount;
    int32_t lo = 0;
    int32_t hi = PagesInUse(p.log) - 1;
    while (lo < hi) {
        const int32_t mid = lo + (hi - lo + 1) / 2;
        const int64_t first = PageFirstRelative(p, (oldest + mid) % pageCount);
        if (first >= 0 && first <= rel) lo = mid;
        else hi = mid - 1;
    }
    r.endPage = p.log.st.writePage;
    LoadPage(p, (oldest + lo) % pageCount);
    r.cur = kPageHeadSize;
    if (OnEmpty(r)) {
        if (!ReaderNext(p)) ReaderPrev(p);
        return;
    }
    while (r.cur != r.newest && int64_t{EntryAt(r.page, r.cur).nr} - p.log.st.firstNr < rel)
        r.cur += EntryLga(r.page, r.cur);
}

bool Step(Program& p);

}  // namespace

ReaderPos ReaderTell(const Program& p) { return {p.log.rd.pageNr, p.log.rd.cur}; }

void ReaderRestore(Program& p, const ReaderPos& pos) {
    LogReader& r = p.log.rd;
    if (r.pageNr != pos.page) LoadPage(p, pos.page);
    r.cur = pos.cur;
    KeepOnChain(r);
}

void ReaderOpen(Program& p) {
    LogReader& r = p.log.rd;
    CloseFile(r.fd);
    r.reported = false;
    r.overwritten = 0;
    r.fd = ::open(p.av.dtlog.c_str(), O_RDONLY | O_CLOEXEC);
    if (r.fd < 0) {
        ShowReadError(p);
        SetEmptyPage(r);
        return;
    }
    ReaderToLast(p);
}

void ReaderClose(Program& p) { CloseFile(p.log.rd.fd); }

bool ReaderIsOpen(const Program& p) { return p.log.rd.fd >= 0; }

void ReaderToLast(Program& p) {
    LogReader& r = p.log.rd;
    LoadPage(p, p.log.st.writePage);
    r.cur = r.newest;
    r.endPage = p.log.st.writePage;
}

void ReaderToFirst(Program& p) {
    LoadPage(p, p.log.st.oldestPage);
    p.log.rd.cur = kPageHeadSize;
    p.log.rd.steps = OnEmpty(p.log.rd) ? 0 : 1;
}

bool ReaderNext(Program& p) {
    if (!Step(p)) return false;
    ++p.log.rd.steps;
    return true;
}

namespace {

bool Step(Program& p) {
    LogReader& r = p.log.rd;
    const ReaderPos start = ReaderTell(p);
    // Each pass either returns or moves on by a page: empty (damaged) pages
    // are passed over, and the walk cannot go round the ring more than once.
    for (int32_t pass = 0; pass <= p.log.st.pageCount; ++pass) {
        if (r.cur != r.newest) {
            r.cur += EntryLga(r.page, r.cur);
            return true;
        }
        if (r.pageNr != r.endPage) {
            LoadPage(p, PageAfter(p, r.pageNr));
            r.cur = kPageHeadSize;
            if (!OnEmpty(r)) return true;
            continue;
        }
        // On the end page, which may have grown since it was read.
        const bool wasEmpty = OnEmpty(r);
        LoadPage(p, r.pageNr);
        KeepOnChain(r);
        if (wasEmpty && !OnEmpty(r)) return true;
        if (r.cur != r.newest) {
            r.cur += EntryLga(r.page, r.cur);
            return true;
        }
        if (p.log.st.writePage == r.endPage) break;
        r.endPage = p.log.st.writePage;
        LoadPage(p, PageAfter(p, r.pageNr));
        r.cur = kPageHeadSize;
        if (!OnEmpty(r)) return true;
    }
    ReaderRestore(p, start);
    return false;
}

}  // namespace

bool ReaderPrev(Program& p) {
    LogReader& r = p.log.rd;
    const ReaderPos start = ReaderTell(p);
    for (int32_t pass = 0; pass <= p.log.st.pageCount; ++pass) {
        if (r.cur != kPageHeadSize) {
            r.cur -= EntryLgv(r.page, r.cur);
            return true;
        }
        if (r.pageNr == p.log.st.oldestPage) break;
        LoadPage(p, PageBefore(p, r.pageNr));
        r.cur = r.newest;
        if (!OnEmpty(r)) return true;
    }
    ReaderRestore(p, start);
    return false;
}

bool ReaderEntryPasses(const Program& p) {
    // Without the filter only an entry's presence counts: walks over the log
    // need no copy of each entry for that.
    if (!p.ap.aflt.aktiv) return EntryPresent(p.log.rd.page, p.log.rd.cur);
    return FilterPasses(p.ap.aflt, ReaderEntry(p), p.log.st.firstNr);
}

bool ReaderNextPassing(Program& p) {
    const ReaderPos start = ReaderTell(p);
    while (ReaderNext(p))
        if (ReaderEntryPasses(p)) return true;
    ReaderRestore(p, start);
    return false;
}

bool ReaderPrevPassing(Program& p) {
    while (ReaderPrev(p))
        if (ReaderEntryPasses(p)) return true;
    // At the start: with the filter on, stand on the first entry that passes.
    if (p.ap.aflt.aktiv && !ReaderEntryPasses(p)) ReaderNextPassing(p);
    return false;
}

void ReaderMove(Program& p, int64_t count) {
    const bool filtered = count > -5000 && count < 5000;
    const T_Telegramm here = ReaderEntry(p);
    if (!filtered && here.lga != 0) {
        const int64_t last = int64_t{p.log.st.lastNr} - p.log.st.firstNr;
        const int64_t rel = int64_t{here.nr} - p.log.st.firstNr + count;
        SeekRelative(p, std::clamp<int64_t>(rel, 0, last));
        return;
    }
    for (int64_t i = 0; i < count; ++i)
        if (!(filtered ? ReaderNextPassing(p) : ReaderNext(p))) return;
    for (int64_t i = 0; i > count; --i)
        if (!(filtered ? ReaderPrevPassing(p) : ReaderPrev(p))) return;
}

T_Telegramm ReaderEntry(const Program& p) { return EntryAt(p.log.rd.page, p.log.rd.cur); }

int64_t ReaderEntriesMissed(const Program& p) {
    return std::max<int64_t>(0, LogEntryCount(p) - p.log.rd.steps);
}

int64_t LogEntryCount(const Program& p) {
    const T_LogState& st = p.log.st;
    if (st.lastNr == 0 && EntryLga(p.log.page, p.log.newest) == 0) return 0;
    const int64_t n = int64_t{st.lastNr} - st.firstNr + 1;
    return n > 0 ? n : 0;
}

}  // namespace vt8
