#include "core/log/log_count.h"

#include <algorithm>
#include <cstring>
#include <fcntl.h>
#include <thread>
#include <vector>

#include "core/log/log_io.h"
#include "core/log/log_page.h"
#include "core/log/log_store.h"

namespace vt8 {

namespace {

constexpr int32_t kPagesPerRead = 32;  // 1 MB a read
// Below this many pages a second thread costs more than it saves.
constexpr int32_t kSplitAt = 16;

struct Counted {
    int64_t entries = 0;
    bool unreadable = false;
};

// The entries of one page as the reader takes it: held is how much of it
// the file had (the rest reads as zeros); a damaged chain is repaired first.
int32_t PageEntries(const uint8_t* page, int32_t held, std::vector<uint8_t>& copy) {
    if (held == kPageSize) {
        const PageScan scan = ScanPage(page);
        if (!scan.damaged) return scan.count;
    }
    std::fill(std::copy(page, page + held, copy.begin()), copy.end(), uint8_t{0});
    const PageScan scan = ScanPage(copy.data(), held);
    return scan.damaged ? RepairPage(copy.data(), scan).count : scan.count;
}

// Pages from..to-1 counted from the oldest page, the write page excluded.
Counted CountPages(const LogStore& s, int fd, int32_t from, int32_t to) {
    const int32_t pageCount = s.st.pageCount;
    std::vector<uint8_t> buffer(size_t{kPagesPerRead} * kPageSize);
    std::vector<uint8_t> copy(kPageSize);
    Counted c;
    for (int32_t i = from; i < to;) {
        const int32_t first = (s.st.oldestPage + i) % pageCount;
        // Whole pieces of the file: never past the end of the ring.
        const int32_t n = std::min({kPagesPerRead, to - i, pageCount - first});
        const ssize_t got = ReadAt(fd, buffer.data(), size_t(n) * kPageSize, PageOffset(first));
        for (int32_t k = 0; k < n; ++k) {
            const int64_t held = std::clamp<int64_t>(got - int64_t{k} * kPageSize, 0, kPageSize);
            if (held < kPageSize) c.unreadable = true;
            c.entries += PageEntries(buffer.data() + size_t(k) * kPageSize, static_cast<int32_t>(held), copy);
        }
        i += n;
    }
    return c;
}

}  // namespace

void ReaderCountAll(LogReader& r) {
    if (!r.store) return;
    const LogStore& s = *r.store;
    const int32_t inUse = (s.st.writePage - s.st.oldestPage + s.st.pageCount) % s.st.pageCount + 1;
    // The write page comes from memory, as the reader takes it.
    std::vector<uint8_t> copy(kPageSize);
    int64_t entries = PageEntries(s.page, kPageSize, copy);
    bool unreadable = false;
    if (inUse > 1 && r.fd < 0) {
        unreadable = true;
    } else if (inUse > 1) {
        ::posix_fadvise(r.fd, 0, 0, POSIX_FADV_SEQUENTIAL);
        const int32_t last = inUse - 1;
        const int32_t half = last >= kSplitAt ? last / 2 : last;
        Counted later;
        std::thread second;
        if (half < last) second = std::thread([&] { later = CountPages(s, r.fd, half, last); });
        const Counted earlier = CountPages(s, r.fd, 0, half);
        if (second.joinable()) second.join();
        entries += earlier.entries + later.entries;
        unreadable = earlier.unreadable || later.unreadable;
    }
    r.steps = entries;
    if (unreadable && !r.reported) {
        r.reported = true;
        if (r.onReadError) r.onReadError();
    }
}

}  // namespace vt8
