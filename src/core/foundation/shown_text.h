#pragma once
// Texts from outside (file names, words typed on the command line) as the
// program shows them in messages, window titles and its own output: control
// bytes become visible escapes (\x1B), so that they neither act on a
// terminal nor show as empty boxes, and what is too long loses its middle,
// where a name says least.
#include <cstddef>
#include <string>
#include <string_view>

namespace vt8 {

// The text with every control character (C0, DEL, C1) written as \xNN and
// cut to at most `most` characters by an ellipsis in the middle.
std::string ShownName(std::string_view text, size_t most = 80);

// A message text as a message box shows it: its line breaks stay, other
// control characters are escaped, and any run of characters without a blank
// longer than `longestWord` (a long file name) loses its middle, so that the
// box stays as wide as its words.
std::string ShownMessage(std::string_view text, size_t longestWord = 64);

}  // namespace vt8
