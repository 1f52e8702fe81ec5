#pragma once
// Text on disk versus text in the program. Files and short strings in records
// use the Windows-1252 code page; inside the program every string is UTF-8.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace vt8 {

// Decodes the bytes of a text file to UTF-8: a byte-order mark selects UTF-8,
// UTF-16LE or UTF-16BE (the mark is dropped); without one, valid UTF-8 stays as
// it is and anything else is read as Windows-1252. Broken sequences after a
// mark become U+FFFD.
std::string DecodeText(std::string_view bytes);

// Windows-1252 bytes to UTF-8; every byte has a character (the five bytes the
// code page leaves undefined become the C1 controls of the same value).
std::string AnsiToUtf8(std::string_view ansi);

// UTF-8 to Windows-1252; a character the code page lacks, or a broken byte,
// becomes '?'.
std::string Utf8ToAnsi(std::string_view utf8);
// The same, appended to out.
void AppendAnsi(std::string& out, std::string_view utf8);
// The same for the end of s from `from` on, in place: a line built in its
// output buffer is converted there (the code page's text is never longer).
void ToAnsiInPlace(std::string& s, size_t from);

// A short string in a record: length byte, then the characters, in a field of
// `capacity` bytes. A length byte beyond the field is clamped to capacity - 1.
std::string ShortStringToUtf8(const uint8_t* s, size_t capacity);

// Writes text into a short-string field of `capacity` bytes, cut to fit; the
// bytes after the text are zeroed so that file images stay reproducible.
void Utf8ToShortString(std::string_view text, uint8_t* s, size_t capacity);

// Reads one code point from valid or broken UTF-8 at `pos` and moves `pos` on.
// Returns false (and moves one byte) on a broken sequence.
bool NextCodePoint(std::string_view utf8, size_t& pos, char32_t& cp);

// Appends a code point as UTF-8 (surrogates and values beyond U+10FFFF as U+FFFD).
void AppendUtf8(std::string& out, char32_t cp);

// Number of code points in valid UTF-8 (a broken byte counts as one).
size_t Utf8Length(std::string_view utf8);

// Byte offset of code point n (the size when the text is shorter).
size_t Utf8Offset(std::string_view utf8, size_t n);

}  // namespace vt8
