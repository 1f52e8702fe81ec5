#pragma once
// Find in the log view: a text or a regular expression over the lines the
// view shows for each entry (current output format, output filter), forward
// or back from the entry at the top of the view, round the whole ring once.
// A search runs in bounded steps so that a window stays responsive:
//
//   LogSearch s;
//   if (SearchStart(p, s, "ok", options)) while (SearchStep(p, s, 500) == SearchState::Running) {}
//   if (s.state == SearchState::Found) ShowEntryAtTop(p, view, s.found);
#include <cstdint>
#include <memory>
#include <regex>
#include <string>

#include "core/display/view_area.h"
#include "core/log/log_reader.h"

namespace vt8 {

struct Program;

enum class SearchState { Running, Found, NotFound, BadPattern };

struct SearchOptions {
    bool regex = false;
    bool matchCase = false;
    bool backward = false;
};

struct LogSearch {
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
    std::string folded;                 // plain text without case: the pattern folded
    std::shared_ptr<const std::regex> re;  // regular expression: compiled once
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

// The share of the log looked at, 0..100.
int SearchPercent(const LogSearch& s);

// Whether one line of text matches the search's pattern.
bool SearchLineMatches(const LogSearch& s, const std::string& line);

// Rebuilds the log view with the entry at `at` as its first entry; gives the
// scroll bar position as RebuildView does.
int32_t ShowEntryAtTop(Program& p, ViewArea& v, const ReaderPos& at);

}  // namespace vt8
