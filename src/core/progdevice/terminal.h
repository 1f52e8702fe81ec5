#pragma once
// The system terminal on channel 1 (mode 3): received bytes become text lines,
// typed characters become bytes on the line.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vt8 {

class PortIo;
struct T_LedVar;

// A device that never sends a line feed, or talks for days, must not eat the
// memory: the oldest lines go, and an endless line is broken.
inline constexpr size_t kTerminalMaxLines = 10000;
inline constexpr size_t kTerminalMaxLineBytes = 4096;

struct Terminal {
    std::vector<std::string> lines{std::string()};  // UTF-8; the last one is being written
};

// The byte sink: a line feed starts a new line, a carriage return is ignored,
// any other byte is one character (Windows-1252) at the end of the text.
void TerminalReceiveByte(Terminal& term, uint8_t b);

// A typed character: a..z go as capitals, codes up to 126 as one byte each
// (lighting the transmit indicator), anything above is dropped. Returns the
// byte sent.
std::optional<uint8_t> TerminalKey(PortIo& port, T_LedVar& ledT, char32_t key);

}  // namespace vt8
