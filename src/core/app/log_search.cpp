#include "core/app/log_search.h"

#include <algorithm>

#include "core/app/program.h"
#include "core/display/telegram_formatter.h"
#include "core/app/view_rebuild.h"
#include "core/log/program_reader.h"

namespace vt8 {

namespace {

// A formatter gives far fewer lines for an entry; this only bounds the walk
// over an entry it would not end.
constexpr int kMaxEntryLines = 64;

// Lower case for ASCII and for the Latin-1 capitals in UTF-8 (the umlauts
// of the German texts), byte for byte.
std::string Fold(std::string s) {
    for (size_t i = 0; i < s.size(); ++i) {
        const auto c = static_cast<unsigned char>(s[i]);
        if (c >= 'A' && c <= 'Z') {
            s[i] = static_cast<char>(c + 32);
        } else if (c == 0xC3 && i + 1 < s.size()) {
            const auto d = static_cast<unsigned char>(s[i + 1]);
            if (d >= 0x80 && d <= 0x9E && d != 0x97) s[i + 1] = static_cast<char>(d + 32);
            ++i;
        }
    }
    return s;
}

// The entry as the view shows it at its top, where a rebuild begins: no
// time difference to an entry before it. The entry found is shown there,
// so what matched is what the user then sees.
bool EntryMatches(Program& p, const LogSearch& s, const T_Telegramm& te) {
    T_TeleAusgabe ta;
    PrepareTelOutput(p, ta, te, p.log.st.firstNr);
    p.ta.dtalt = 0;
    for (int n = 0; n < kMaxEntryLines; ++n) {
        const TelLine l = NextTelLine(p, ta);
        if (l.text.empty()) break;
        if (SearchLineMatches(s, l.text)) return true;
    }
    return false;
}

// To the next entry in the search's direction, from the other end of the
// log when this one is reached. False when the log holds no entry.
bool Advance(LogSearch& s) {
    LogReader& r = s.reader;
    if (s.options.backward ? ReaderPrev(r) : ReaderNext(r)) return true;
    s.wrapped = true;
    if (s.options.backward) ReaderToLast(r);
    else ReaderToFirst(r);
    if (ReaderEntry(r).lga != 0) return true;
    return s.options.backward ? ReaderPrev(r) : ReaderNext(r);
}

}  // namespace

bool SearchLineMatches(const LogSearch& s, const std::string& line) {
    if (s.re) return std::regex_search(line, *s.re);
    if (s.options.matchCase) return line.find(s.pattern) != std::string::npos;
    return Fold(line).find(s.folded) != std::string::npos;
}

bool SearchStart(Program& p, LogSearch& s, std::string pattern, const SearchOptions& options) {
    s = LogSearch{};
    s.pattern = std::move(pattern);
    s.options = options;
    if (s.pattern.empty()) return false;
    if (options.regex) {
        auto flags = std::regex::ECMAScript;
        if (!options.matchCase) flags |= std::regex::icase;
        try {
            s.re = std::make_shared<const std::regex>(s.pattern, flags);
        } catch (const std::regex_error&) {
            s.state = SearchState::BadPattern;
            return false;
        }
    } else {
        s.folded = Fold(s.pattern);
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
    try {
        for (int i = 0; i < budget && s.state == SearchState::Running; ++i) {
            if (!Advance(s)) {
                s.state = SearchState::NotFound;
                break;
            }
            ++s.done;
            const T_Telegramm te = ReaderEntry(s.reader);
            if (ReaderEntryPasses(s.reader) && EntryMatches(p, s, te)) {
                s.found = ReaderTell(s.reader);
                s.foundNr = te.nr;
                s.state = SearchState::Found;
            } else if (te.nr == s.startNr || s.done >= s.total) {
                // Back where it began (or, should that entry have left the
                // ring meanwhile, once round it).
                s.state = SearchState::NotFound;
            }
        }
    } catch (const std::regex_error&) {
        // An expression too complex for a line ends the search like one
        // that does not compile.
        s.state = SearchState::BadPattern;
    }
    p.ta.dtalt = viewDtalt;
    if (s.state != SearchState::Running) ReaderClose(s.reader);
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
