#pragma once
// Line settings of a serial port, in the values the channel records keep
// (parity 0 none, 1 odd, 2 even, 3 mark, 4 space).
#include <cstdint>
#include <string>

namespace vt8::platform {

enum class Parity : uint8_t { None = 0, Odd = 1, Even = 2, Mark = 3, Space = 4 };

struct SerialSettings {
    uint32_t baud = 9600;
    uint8_t dataBits = 8;  // 5..8
    Parity parity = Parity::Even;
    uint8_t stopBits = 1;  // 1 or 2

    bool operator==(const SerialSettings&) const = default;
};

// Empty when the settings can be put on a line; otherwise what is wrong with them.
// The values come from files and dialogs, so every field is checked.
std::string checkSettings(const SerialSettings& settings);

// Bits on the line per character: start, data, parity and stop bits.
unsigned bitsPerCharacter(const SerialSettings& settings);

// "9600 8E1" style short form for messages.
std::string describeSettings(const SerialSettings& settings);

}  // namespace vt8::platform
