#pragma once
// The find's matching of the lines an entry shows: a plain text or a regular
// expression, with or without case. Regular expressions run on RE2, whose
// matching takes time linear in the text and no stack that grows with it, so
// no pattern can hold the window or overflow its stack on a long line.
//
//   LineMatcher m;
//   if (!MakeLineMatcher(m, "E1.*(ok|fault)", {.regex = true})) report the bad pattern;
//   LineMatches(m, line);
//   FirstMatchingLine(m, "line 1\nline 2\n");  // offset of "line 2", or npos
#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace re2 {
class RE2;
}

namespace vt8 {

// A line is matched over at most this many bytes: far more than a window
// shows, and it bounds the time a line can take whatever it holds.
inline constexpr size_t kMaxMatchedLine = 4096;

struct MatchOptions {
    bool regex = false;      // else the pattern is plain text
    bool matchCase = false;  // else upper and lower case are one (Unicode folding)
};

struct LineMatcher {
    std::shared_ptr<const re2::RE2> re;
    // Anchors that a block of lines would read differently from one line
    // (\A, \z, ^ and $ without multi-line): such a pattern is tried line by line.
    bool lineByLine = false;
};

// Compiles the pattern; false when it is empty or not a valid regular expression.
bool MakeLineMatcher(LineMatcher& m, const std::string& pattern, const MatchOptions& options);

// Whether one line (no line end in it) matches; past kMaxMatchedLine bytes
// the line is not looked at.
bool LineMatches(const LineMatcher& m, std::string_view line);

// Lines ended by '\n' each: the offset of the first that matches, or
// std::string_view::npos. A block is tried at once, which is much faster than
// line by line; only a block that holds a match is then gone through.
size_t FirstMatchingLine(const LineMatcher& m, std::string_view lines);

// Cuts the line that begins at `start` of text to kMaxMatchedLine bytes (at
// a character boundary) and blanks any line end in it, so that a block of
// such lines keeps one line per '\n'.
void BoundLine(std::string& text, size_t start);

}  // namespace vt8
