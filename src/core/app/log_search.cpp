#include "core/app/log_search.h"

#include <algorithm>
#include <atomic>

#include "core/app/program.h"
#include "core/app/view_rebuild.h"
#include "core/display/telegram_formatter.h"
#include "core/log/program_reader.h"

namespace vt8 {

namespace {

// A formatter gives far fewer lines for an entry; this only bounds the walk
// over an entry it would not end.
constexpr int kMaxEntryLines = 64;
// Below this many entries a batch is not worth a second thread.
constexpr size_t kSplitAt = 256;
// Lines are matched in blocks of about this size: large enough that a block
// costs one call of the matcher, small enough to stay in the cache.
constexpr size_t kBlockBytes = 32 * 1024;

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

// Formats and matches entries from..to-1 in blocks. `first` is the first
// entry found to match by either thread (to start with, the batch's size):
// an entry after it need not be looked at.
void MatchRange(Program& q, const LineMatcher& m, const std::vector<T_Telegramm>& entries, size_t from,
                size_t to, int32_t base, std::string& text, std::atomic<size_t>& first) {
    T_TeleAusgabe ta;
    std::vector<size_t> ends;
    for (size_t i = from; i < to;) {
        text.clear();
        ends.clear();
        const size_t blockStart = i;
        for (; i < to && text.size() < kBlockBytes; ++i) {
            if (first.load(std::memory_order_relaxed) <= i) return;
            AppendEntryLines(q, ta, entries[i], base, text);
            ends.push_back(text.size());
        }
        const size_t at = FirstMatchingLine(m, text);
        if (at == std::string_view::npos) continue;
        const size_t hit = blockStart + static_cast<size_t>(std::upper_bound(ends.begin(), ends.end(), at) - ends.begin());
        size_t known = first.load();
        while (hit < known && !first.compare_exchange_weak(known, hit)) {}
        return;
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

// Reads the passing entries among the next `budget` into b; the entry the
// search started from is the last one read.
void ReadBatch(LogSearch& s, SearchBatch& b, int budget) {
    b.entries.clear();
    b.places.clear();
    b.looked = 0;
    b.wrapAt = kNone;
    while (!s.readAll && b.looked < budget) {
        bool wrapped = false;
        if (!Advance(s, wrapped)) {
            s.readAll = true;
            break;
        }
        if (wrapped && b.wrapAt == kNone) b.wrapAt = b.entries.size();
        ++b.looked;
        ++s.read;
        int32_t nr;
        if (ReaderEntryPasses(s.reader)) {
            ReaderCopyEntry(s.reader, b.entries.emplace_back());
            b.places.push_back(ReaderTell(s.reader));
            nr = b.entries.back().nr;
        } else {
            nr = ReaderEntry(s.reader).nr;
        }
        // Back where it began (or, should that entry have left the ring
        // meanwhile, once round it).
        if (nr == s.startNr || s.read >= s.total) s.readAll = true;
    }
}

// The first entry of the batch that matches, or kNone. The helper takes the
// later part; meanwhile the calling thread reads the next batch ahead.
size_t MatchBatch(Program& p, LogSearch& s, int budget) {
    const std::vector<T_Telegramm>& entries = s.batch.entries;
    const size_t n = entries.size();
    const int32_t base = p.log.st.firstNr;
    std::atomic<size_t> first{n};
    if (n >= kSplitAt && !s.helper) {
        s.helper = MakeFormatHelper(p);
        if (s.helper) MakeLineMatcher(s.helperMatcher, s.pattern, {s.options.regex, s.options.matchCase});
    }
    FormatHelper* helper = n >= kSplitAt ? s.helper.get() : nullptr;
    const size_t cut = helper ? n - n * static_cast<size_t>(helper->share) / 64 : n;
    if (helper) {
        helper->start([&, base] {
            MatchRange(helper->program(), s.helperMatcher, entries, cut, n, base, s.helperText, first);
        });
    }
    MatchRange(p, s.matcher, entries, 0, cut, base, s.text, first);
    if (first.load() >= cut) ReadBatch(s, s.ahead, budget);
    if (helper) helper->share = std::clamp(helper->share + (helper->wait() ? -1 : 1), 4, 60);
    const size_t hit = first.load();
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
        s.found = s.batch.places[hit];
        s.foundNr = s.batch.entries[hit].nr;
        s.wrapped = s.wrapped || hit >= s.batch.wrapAt;
        s.state = SearchState::Found;
    } else {
        s.wrapped = s.wrapped || s.batch.wrapAt != kNone;
        std::swap(s.batch, s.ahead);
        s.ahead.looked = 0;
        if (s.batch.looked == 0) s.state = SearchState::NotFound;
    }
    p.ta.dtalt = viewDtalt;
    if (s.state != SearchState::Running) {
        ReaderClose(s.reader);
        s.helper.reset();
    }
    return s.state;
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
