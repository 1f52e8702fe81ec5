#pragma once
// Find in the log view: a text or a regular expression over the lines the
// view shows for each entry (current output format, output filter), forward
// or back from the entry at the top of the view, round the whole ring once.
// A search runs in bounded steps so that a window stays responsive; each
// step reads a batch of entries and formats and matches it on both cores:
//
//   LogSearch s;
//   if (SearchStart(p, s, "ok", options)) while (SearchStep(p, s, 4096) == SearchState::Running) {}
//   if (s.state == SearchState::Found) ShowEntryAtTop(p, view, s.found);
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/app/log_search_match.h"
#include "core/display/view_area.h"
#include "core/log/export_batch.h"
#include "core/log/log_reader.h"

namespace vt8 {

struct Program;

enum class SearchState { Running, Found, NotFound, BadPattern };

struct SearchOptions {
    bool regex = false;
    bool matchCase = false;
    bool backward = false;
};

// Passing entries read in the search's direction: copies of the pages they
// stand in (a page is far smaller than copies of its entries), and for each
// entry its page copy and its place in the log.
struct SearchBatch {
    std::vector<uint8_t> pages;     // kPageSize bytes each
    std::vector<uint32_t> pageOf;   // per entry: the copy it stands in
    std::vector<ReaderPos> places;  // per entry: where the reader found it
    int64_t looked = 0;  // entries looked at to read them, passing or not
    size_t wrapAt = static_cast<size_t>(-1);  // the first entry read after the wrap, if any
};

struct LogSearch {
    LogSearch();
    LogSearch(LogSearch&&) noexcept;
    LogSearch& operator=(LogSearch&&) noexcept;
    ~LogSearch();

    std::string pattern;
    SearchOptions options;
    SearchState state = SearchState::NotFound;
    bool wrapped = false;  // went past an end of the log and on from the other
    int64_t done = 0;      // entries looked at
    int64_t total = 0;     // entries in the log when the search started
    LogReader reader;      // the search's own reader: the view's stays where it is
    int32_t startNr = 0;   // the entry it started from: reaching it again ends the search
    ReaderPos found;       // the entry found
    int32_t foundNr = 0;
    LineMatcher matcher;   // compiled once, for the calling thread

    // The walk: the batch to match and the one read ahead while it is.
    int64_t read = 0;       // entries looked at by the reader
    bool readAll = false;   // the reader came round to where it started
    SearchBatch batch;
    SearchBatch ahead;
    // The second core: its copy of what the formatter reads, and its own
    // compiled pattern (two threads on one would contend for its cache).
    std::unique_ptr<FormatHelper> helper;
    LineMatcher helperMatcher;
};

// Starts a search from the entry the view's log reader stands on (the first
// entry the log view shows); that entry itself is looked at last. False when there
// is nothing to search for: an empty pattern, a regular expression that does
// not compile (state BadPattern) or a closed reader or empty log (NotFound).
bool SearchStart(Program& p, LogSearch& s, std::string pattern, const SearchOptions& options);

// Looks at up to budget entries and gives the state: Running until the
// search found an entry or came back to where it started. The shared time
// difference is the view's again when it returns.
SearchState SearchStep(Program& p, LogSearch& s, int budget);

// Gives a running search up: its reader and its second thread are let go.
void SearchCancel(LogSearch& s);

// The share of the log looked at, 0..100.
int SearchPercent(const LogSearch& s);

// Whether one line of text matches the search's pattern.
bool SearchLineMatches(const LogSearch& s, const std::string& line);

// Rebuilds the log view with the entry at `at` as its first entry; gives the
// scroll bar position as RebuildView does.
int32_t ShowEntryAtTop(Program& p, ViewArea& v, const ReaderPos& at);

}  // namespace vt8
