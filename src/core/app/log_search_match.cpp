#include "core/app/log_search_match.h"

#include <algorithm>
#include <cstring>
#include <re2/re2.h>

namespace vt8 {

namespace {

// A UTF-8 sequence is not cut: back to the first byte of a character.
size_t CharBoundary(std::string_view s, size_t at) {
    while (at > 0 && (static_cast<unsigned char>(s[at]) & 0xC0) == 0x80) --at;
    return at;
}

std::string_view Bounded(std::string_view line) {
    if (line.size() <= kMaxMatchedLine) return line;
    return line.substr(0, CharBoundary(line, kMaxMatchedLine));
}

// Whether the pattern uses \A or \z, or switches multi-line off ("(?-m)",
// "(?i-m:"): in a block of lines these would match only at its ends. An
// escaped backslash is passed over; anything else found errs on the slow side.
bool NeedsLineByLine(const std::string& pattern) {
    for (size_t i = 0; i < pattern.size(); ++i) {
        if (pattern[i] == '\\' && i + 1 < pattern.size()) {
            if (pattern[i + 1] == 'A' || pattern[i + 1] == 'z') return true;
            ++i;
        } else if (pattern.compare(i, 2, "(?") == 0) {
            const size_t end = pattern.find_first_of(":)", i);
            const size_t minus = pattern.find('-', i);
            const size_t m = pattern.find('m', minus == std::string::npos ? pattern.size() : minus);
            if (minus < end && m < end) return true;
        }
    }
    return false;
}

}  // namespace

bool MakeLineMatcher(LineMatcher& m, const std::string& pattern, const MatchOptions& options) {
    m = LineMatcher{};
    if (pattern.empty()) return false;
    RE2::Options o;
    o.set_log_errors(false);
    o.set_case_sensitive(options.matchCase);
    o.set_literal(!options.regex);
    // Nothing matches across the end of a line, whatever the pattern says
    // ("\s", "[^x]", "\n" included); ^ and $ match at each line.
    o.set_never_nl(true);
    auto re = std::make_shared<const RE2>(options.regex ? "(?m)" + pattern : pattern, o);
    if (!re->ok()) return false;
    m.re = std::move(re);
    m.lineByLine = options.regex && NeedsLineByLine(pattern);
    return true;
}

bool LineMatches(const LineMatcher& m, std::string_view line) {
    if (!m.re) return false;
    const std::string_view l = Bounded(line);
    return RE2::PartialMatch(re2::StringPiece(l.data(), l.size()), *m.re);
}

size_t FirstMatchingLine(const LineMatcher& m, std::string_view lines) {
    if (!m.re) return std::string_view::npos;
    // Only "\C" (any byte) can match across a line end: a block that holds
    // a match is gone through line by line, which decides.
    if (!m.lineByLine && !RE2::PartialMatch(re2::StringPiece(lines.data(), lines.size()), *m.re))
        return std::string_view::npos;
    for (size_t start = 0; start < lines.size();) {
        size_t end = lines.find('\n', start);
        if (end == std::string_view::npos) end = lines.size();
        if (LineMatches(m, lines.substr(start, end - start))) return start;
        start = end + 1;
    }
    return std::string_view::npos;
}

void BoundLine(std::string& text, size_t start) {
    const std::string_view line = std::string_view(text).substr(start);
    if (line.size() > kMaxMatchedLine) text.resize(start + CharBoundary(line, kMaxMatchedLine));
    char* const end = text.data() + text.size();
    for (char* c = text.data() + start; c < end; ++c) {
        c = static_cast<char*>(std::memchr(c, '\n', static_cast<size_t>(end - c)));
        if (!c) break;
        *c = ' ';
    }
}

}  // namespace vt8
