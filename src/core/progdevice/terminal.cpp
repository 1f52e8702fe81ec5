/*
 * Keeps the terminal's text and sends typed keys. Each received byte is converted from
 * Windows-1252 to UTF-8 on its own and appended to the last line, with the line count and line
 * length bounded by the header's limits; keys go straight out of the port.
 */
#include "core/progdevice/terminal.h"

#include "core/foundation/channel_records.h"
#include "core/foundation/text_encoding.h"
#include "core/foundation/time_base.h"
#include "core/foundation/port_io.h"

namespace vt8 {

namespace {

void NewLine(Terminal& term) {
    term.lines.emplace_back();
    // Dropping the front line keeps at most kTerminalMaxLines lines, counting the one being
    // written.
    if (term.lines.size() > kTerminalMaxLines) term.lines.erase(term.lines.begin());
}

}  // namespace

void TerminalReceiveByte(Terminal& term, uint8_t b) {
    if (b == '\r') return;
    // Covers a Terminal whose line list was emptied, because the code below appends to back().
    if (term.lines.empty()) term.lines.emplace_back();
    if (b == '\n') {
        NewLine(term);
        return;
    }
    // Length is counted in UTF-8 bytes after conversion, and the line is broken before the byte
    // that would go past the limit.
    if (term.lines.back().size() >= kTerminalMaxLineBytes) NewLine(term);
    const char c = static_cast<char>(b);
    term.lines.back() += AnsiToUtf8(std::string_view(&c, 1));
}

std::optional<uint8_t> TerminalKey(PortIo& port, T_LedVar& ledT, char32_t key) {
    // Upper-casing happens before the range check, so 'a' (97) is sent as 'A' (65); control codes
    // below 32 go out as they are.
    if (key >= U'a' && key <= U'z') key = key - U'a' + U'A';
    if (key > 126) return std::nullopt;
    const auto b = static_cast<uint8_t>(key);
    port.write(&b, 1);
    LightLed(ledT.uhrLed, ledT.tbtn);
    return b;
}

}  // namespace vt8
