// Finding the entries of a log again after the program or the machine stopped
// without closing it. The state block on disk may be older than the pages, and
// the newest page may be torn, so the pages themselves decide: their heads say
// which numbers they hold, and the page that will be written on is checked
// entry by entry.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "core/log/log_file.h"
#include "core/log/log_io.h"
#include "core/log/log_page.h"

namespace vt8 {

namespace {

constexpr int32_t kMaxEntriesPerPage = (kPageSize - kPageHeadSize) / kMinEntrySize;

bool Plausible(const T_PageHead& h) {
    return h.count >= 1 && h.count <= kMaxEntriesPerPage &&
           static_cast<uint32_t>(h.lastNr) - static_cast<uint32_t>(h.firstNr) + 1u ==
               static_cast<uint32_t>(h.count);
}

// Page n as far as the file holds it (the rest reads as 0), and its valid
// entries: the last page of a file that could not grow may stop mid-entry.
PageScan ReadAndScan(int fd, int32_t n, uint8_t* page) {
    std::memset(page, 0, kPageSize);
    const ssize_t held = ReadAt(fd, page, kPageSize, PageOffset(n));
    return ScanPage(page, static_cast<int32_t>(std::max<ssize_t>(held, 0)));
}

void SetEmpty(LogStore& s) {
    s.st = NewLogState(s.st.pageCount);
    std::memset(s.page, 0, sizeof s.page);
    s.newest = kPageHeadSize;
}

}  // namespace

void RecoverLogState(LogStore& s, int64_t fileSize) {
    const T_LogState stored = s.st;
    const int32_t pageCount = stored.pageCount;
    const int64_t pageBytes = std::max<int64_t>(0, fileSize - kPagesOfs);
    const int32_t present =
        static_cast<int32_t>(std::min<int64_t>(pageCount, (pageBytes + kPageSize - 1) / kPageSize));

    std::vector<T_PageHead> heads(present);
    std::vector<bool> usable(present);
    for (int32_t n = 0; n < present; ++n) {
        ReadAt(s.fd, &heads[n], sizeof heads[n], PageOffset(n));
        usable[n] = Plausible(heads[n]);
    }

    // The page with the highest numbers whose entries hold together.
    std::vector<uint8_t> page(kPageSize);
    int32_t newest = -1;
    PageScan newestScan;
    while (newest < 0) {
        int32_t best = -1;
        for (int32_t n = 0; n < present; ++n)
            if (usable[n] && (best < 0 || heads[n].lastNr > heads[best].lastNr)) best = n;
        if (best < 0) break;
        newestScan = ReadAndScan(s.fd, best, page.data());
        if (newestScan.count > 0) newest = best;
        else usable[best] = false;
    }
    if (newest < 0) {
        SetEmpty(s);
        return;
    }
    // A zeroed entry in the page to be written on: what follows it is found
    // again from the page's other end.
    if (newestScan.damaged) newestScan = RepairPage(page.data(), newestScan);
    else TrimPage(page.data(), newestScan);
    std::memcpy(s.page, page.data(), kPageSize);
    T_PageHead h = PageHeadOf(s.page);
    h.firstNr = newestScan.firstNr;
    h.firstTime = newestScan.firstTime;
    h.newestOfs = newestScan.newest - kPageHeadSize;
    SetPageHead(s.page, h);
    s.newest = newestScan.newest;

    // Back from the newest page while the numbers join on.
    int32_t oldest = newest;
    int32_t firstNr = newestScan.firstNr;
    TDateTime firstTime = newestScan.firstTime;
    for (int32_t k = 1; k < pageCount; ++k) {
        const int32_t prev = (oldest + pageCount - 1) % pageCount;
        if (prev >= present || !usable[prev] ||
            static_cast<uint32_t>(heads[prev].lastNr) + 1u != static_cast<uint32_t>(firstNr))
            break;
        oldest = prev;
        firstNr = heads[prev].firstNr;
        firstTime = heads[prev].firstTime;
    }
    // The oldest page's first entry gives the log's first number: it must be there.
    while (oldest != newest) {
        const PageScan scan = ReadAndScan(s.fd, oldest, page.data());
        if (scan.count > 0 && scan.firstNr == firstNr) break;
        oldest = (oldest + 1) % pageCount;
        firstNr = oldest == newest ? newestScan.firstNr : heads[oldest].firstNr;
        firstTime = oldest == newest ? newestScan.firstTime : heads[oldest].firstTime;
    }

    s.st = NewLogState(pageCount);
    s.st.oldestPage = oldest;
    s.st.writePage = newest;
    s.st.pagesInUse = (newest - oldest + pageCount) % pageCount + 1;
    s.st.firstNr = firstNr;
    s.st.lastNr = newestScan.lastNr;
    s.st.newTime = newestScan.lastTime;
    // The stored lower time stamp may be the newest discarded entry's, which
    // the pages no longer know; keep it while it belongs to the same start.
    s.st.lowTime = stored.firstNr == firstNr && std::isfinite(stored.lowTime) ? stored.lowTime
                                                                               : firstTime;
}

}  // namespace vt8
