/*
 * Checks serial line settings field by field, counts the bits one character takes on the line, and
 * formats settings in a short form for messages.
 */
#include "platform/serial_settings.h"

namespace vt8::platform {

namespace {

char parityLetter(Parity parity) {
    switch (parity) {
        case Parity::None: return 'N';
        case Parity::Odd: return 'O';
        case Parity::Even: return 'E';
        case Parity::Mark: return 'M';
        case Parity::Space: return 'S';
    }
    // Reached only for a Parity value outside the five named ones, such as one cast from a
    // record's out-of-range code.
    return '?';
}

}  // namespace

std::string checkSettings(const SerialSettings& settings) {
    // The checks run in the order baud, data bits, parity, stop bits, and the first field that
    // fails supplies the message.
    if (settings.baud == 0) return "baud rate 0";
    if (settings.dataBits < 5 || settings.dataBits > 8)
        return "data bits " + std::to_string(settings.dataBits) + " (5..8 allowed)";
    if (static_cast<uint8_t>(settings.parity) > static_cast<uint8_t>(Parity::Space))
        return "parity code " + std::to_string(static_cast<unsigned>(settings.parity)) +
               " (0..4 allowed)";
    if (settings.stopBits != 1 && settings.stopBits != 2)
        return "stop bits " + std::to_string(settings.stopBits) + " (1 or 2 allowed)";
    return {};
}

unsigned bitsPerCharacter(const SerialSettings& settings) {
    // For 8E1: 1 + 8 + 1 + 1 = 11 bits; for 8N1 it is 10.
    return 1u + settings.dataBits + (settings.parity == Parity::None ? 0u : 1u) +
           settings.stopBits;
}

std::string describeSettings(const SerialSettings& settings) {
    // With baud 19200, 7 data bits, odd parity and 2 stop bits this gives "19200 7O2".
    return std::to_string(settings.baud) + ' ' + std::to_string(settings.dataBits) +
           parityLetter(settings.parity) + std::to_string(settings.stopBits);
}

}  // namespace vt8::platform
