#include "core/app/log_search.h"

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstring>

#include "core/app/program.h"
#include "core/app/view_rebuild.h"
#include "core/display/telegram_formatter.h"
#include "core/log/log_page.h"
#include "core/log/program_reader.h"

namespace vt8 {

namespace {

// A formatter gives far fewer lines for an entry; this only bounds the walk
// over an entry it would not end.
constexpr int kMaxEntryLines = 64;
// Below this many entries a batch is not worth a second thread.
constexpr size_t kSplitAt = 256;
// Entries are formatted and matched in blocks of this many: a block's lines
// cost one call of the matcher and stay in the cache, and a thread that has
// run out of blocks waits at most for one block of the other.
constexpr size_t kBlockEntries = 64;

constexpr size_t kNone = static_cast<size_t>(-1);

// The lines of an entry as the view shows it at its top, where a rebuild
// begins: no time difference to an entry before it. The entry found is shown
// there, so what matched is what the user then sees. Each line ends with '\n'.
void AppendEntryLines(Program& q, T_TeleAusgabe& ta, const T_Telegramm& te, int32_t base, std::string& out) {
    PrepareTelOutput(q, ta, te, base);
    q.ta.dtalt = 0;
    for (int n = 0; n < kMaxEntryLines; ++n) {
        const size_t start = out.size();
        if (!AppendNextTelLine(q, ta, out)) break;
        BoundLine(out, start);
        out += '\n';
    }
}

// The entries of a batch are shared out in blocks: each thread takes the
// next block when it has matched its last, so neither waits for the other
// longer than one block takes. `first` is the first entry found to match by
// either thread (to start with, the batch's size): blocks after it are left.
struct BlockShare {
    explicit BlockShare(size_t n) : first(n) {}
    std::atomic<size_t> next{0};
    std::atomic<size_t> first;
};

// The entry i of the batch, as the log holds it.
void CopyBatchEntry(const SearchBatch& b, size_t i, T_Telegramm& te) {
    CopyEntryAt(b.pages.data() + size_t{b.pageOf[i]} * kPageSize, b.places[i].cur, te);
}

void MatchBlocks(Program& q, const LineMatcher& m, const SearchBatch& b, int32_t base, BlockShare& share) {
    const size_t n = b.places.size();
    T_TeleAusgabe ta;
    T_Telegramm te;
    std::string text;
    std::vector<size_t> ends;
    for (;;) {
        const size_t from = share.next.fetch_add(kBlockEntries);
        if (from >= n || from > share.first.load()) return;
        const size_t to = std::min(n, from + kBlockEntries);
        text.clear();
        ends.clear();
        for (size_t i = from; i < to; ++i) {
            CopyBatchEntry(b, i, te);
            AppendEntryLines(q, ta, te, base, text);
            ends.push_back(text.size());
        }
        const size_t at = FirstMatchingLine(m, text);
        if (at == std::string_view::npos) continue;
        const size_t hit = from + static_cast<size_t>(std::upper_bound(ends.begin(), ends.end(), at) - ends.begin());
        size_t known = share.first.load();
        while (hit < known && !share.first.compare_exchange_weak(known, hit)) {}
    }
}

// To the next entry in the search's direction, from the other end of the
// log when this one is reached. False when the log holds no entry.
bool Advance(LogSearch& s, bool& wrapped) {
    LogReader& r = s.reader;
    if (s.options.backward ? ReaderPrev(r) : ReaderNext(r)) return true;
    wrapped = true;
    if (s.options.backward) ReaderToLast(r);
    else ReaderToFirst(r);
    if (ReaderEntry(r).lga != 0) return true;
    return s.options.backward ? ReaderPrev(r) : ReaderNext(r);
}

// The number of the entry at ofs of a page, without copying the entry.
int32_t EntryNumber(const uint8_t* page, int32_t ofs) {
    int32_t nr = 0;
    if (ofs >= 0 && ofs + offsetof(T_Telegramm, nr) + sizeof nr <= kPageSize)
        std::memcpy(&nr, page + ofs + offsetof(T_Telegramm, nr), sizeof nr);
    return nr;
}

// Whether the batch's last page copy holds the reader's entry as the
// reader sees it (a page read again may have grown).
bool CopyHolds(const SearchBatch& b, int32_t copiedNr, const LogReader& r) {
    if (b.pages.empty() || copiedNr != r.pageNr) return false;
    const uint8_t* copy = b.pages.data() + b.pages.size() - kPageSize;
    return std::memcmp(copy + r.cur, r.page + r.cur, EntryLga(r.page, r.cur)) == 0;
}

// Reads the passing entries among the next `budget` into b; the entry the
// search started from is the last one read.
void ReadBatch(LogSearch& s, SearchBatch& b, int budget) {
    b.pages.clear();
    b.pageOf.clear();
    b.places.clear();
    b.looked = 0;
    b.wrapAt = kNone;
    int32_t copiedNr = -1;
    while (!s.readAll && b.looked < budget) {
        bool wrapped = false;
        if (!Advance(s, wrapped)) {
            s.readAll = true;
            break;
        }
        const LogReader& r = s.reader;
        if (wrapped && b.wrapAt == kNone) b.wrapAt = b.places.size();
        ++b.looked;
        ++s.read;
        if (ReaderEntryPasses(r)) {
            if (!CopyHolds(b, copiedNr, r)) {
                b.pages.insert(b.pages.end(), r.page, r.page + kPageSize);
                copiedNr = r.pageNr;
            }
            b.pageOf.push_back(static_cast<uint32_t>(b.pages.size() / kPageSize - 1));
            b.places.push_back(ReaderTell(r));
        }
        // Back where it began (or, should that entry have left the ring
        // meanwhile, once round it).
        if (EntryNumber(r.page, r.cur) == s.startNr || s.read >= s.total) s.readAll = true;
    }
}

// The first entry of the batch that matches, or kNone. With a second core
// the helper starts on the blocks while this thread reads the next batch
// ahead, then both share the rest.
size_t MatchBatch(Program& p, LogSearch& s, int budget) {
    const size_t n = s.batch.places.size();
    const int32_t base = p.log.st.firstNr;
    BlockShare share(n);
    if (n >= kSplitAt && !s.helper) {
        s.helper = MakeFormatHelper(p);
        if (s.helper) MakeLineMatcher(s.helperMatcher, s.pattern, {s.options.regex, s.options.matchCase});
    }
    FormatHelper* helper = n >= kSplitAt ? s.helper.get() : nullptr;
    if (helper) helper->start([&] { MatchBlocks(helper->program(), s.helperMatcher, s.batch, base, share); });
    ReadBatch(s, s.ahead, budget);
    MatchBlocks(p, s.matcher, s.batch, base, share);
    if (helper) helper->wait();
    const size_t hit = share.first.load();
    return hit < n ? hit : kNone;
}

// The helper formats with a copy of the settings taken when it started: a
// change of the output format, the time column or the language while the
// search runs gives it a fresh copy.
void KeepHelperCurrent(const Program& p, LogSearch& s) {
    if (!s.helper) return;
    const T_Einst& e = s.helper->program().einst;
    if (e.format != p.einst.format || e.zeit != p.einst.zeit || e.sprache != p.einst.sprache) s.helper.reset();
}

}  // namespace

LogSearch::LogSearch() = default;
LogSearch::LogSearch(LogSearch&&) noexcept = default;
LogSearch& LogSearch::operator=(LogSearch&&) noexcept = default;
LogSearch::~LogSearch() = default;

bool SearchLineMatches(const LogSearch& s, const std::string& line) { return LineMatches(s.matcher, line); }

bool SearchStart(Program& p, LogSearch& s, std::string pattern, const SearchOptions& options) {
    s = LogSearch{};
    s.pattern = std::move(pattern);
    s.options = options;
    if (s.pattern.empty()) return false;
    if (!MakeLineMatcher(s.matcher, s.pattern, {options.regex, options.matchCase})) {
        s.state = SearchState::BadPattern;
        return false;
    }
    if (!ReaderIsOpen(p.reader)) return false;
    const T_Telegramm here = ReaderEntry(p.reader);
    s.total = LogEntryCount(p.log);
    if (here.lga == 0 || s.total == 0) return false;
    if (!OpenLogReader(p, s.reader)) return false;
    ReaderRestore(s.reader, ReaderTell(p.reader));
    s.startNr = here.nr;
    s.state = SearchState::Running;
    return true;
}

SearchState SearchStep(Program& p, LogSearch& s, int budget) {
    if (s.state != SearchState::Running) return s.state;
    if (!ReaderIsOpen(s.reader)) {
        s.state = SearchState::NotFound;
        return s.state;
    }
    // The formatter's time difference belongs to the view between steps.
    const TDateTime viewDtalt = p.ta.dtalt;
    KeepHelperCurrent(p, s);
    if (s.batch.looked == 0) ReadBatch(s, s.batch, budget);
    const size_t hit = MatchBatch(p, s, budget);
    s.done += s.batch.looked;
    if (hit != kNone) {
        T_Telegramm te;
        CopyBatchEntry(s.batch, hit, te);
        s.found = s.batch.places[hit];
        s.foundNr = te.nr;
        s.wrapped = s.wrapped || hit >= s.batch.wrapAt;
        s.state = SearchState::Found;
    } else {
        s.wrapped = s.wrapped || s.batch.wrapAt != kNone;
        std::swap(s.batch, s.ahead);
        s.ahead.looked = 0;
        if (s.batch.looked == 0) s.state = SearchState::NotFound;
    }
    p.ta.dtalt = viewDtalt;
    if (s.state != SearchState::Running) SearchCancel(s);
    return s.state;
}

void SearchCancel(LogSearch& s) {
    if (s.state == SearchState::Running) s.state = SearchState::NotFound;
    ReaderClose(s.reader);
    s.helper.reset();
}

int SearchPercent(const LogSearch& s) {
    if (s.total <= 0) return 0;
    return static_cast<int>(std::min<int64_t>(100, s.done * 100 / s.total));
}

int32_t ShowEntryAtTop(Program& p, ViewArea& v, const ReaderPos& at) {
    if (!ReaderIsOpen(p.reader)) return 0;
    ReaderRestore(p.reader, at);
    return RebuildView(p, v, kViewRedraw, kNoThumb);
}

}  // namespace vt8
