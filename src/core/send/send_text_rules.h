#pragma once
// The text rules of the two send editors, without any window: the free
// payload of bit, byte and impulse telegrams as text, the byte entry fields,
// and the type and information-part cells of a list row.
#include <optional>
#include <string>
#include <string_view>

#include "core/foundation/app_records.h"
#include "core/foundation/catalogue.h"
#include "core/foundation/field_rules.h"
#include "core/foundation/text_format.h"
#include "core/foundation/telegram_record.h"
#include "core/send/send_records.h"

namespace vt8 {

// ---- free payload (text lines are separated by "\n") ----------------------

// Type 77: one line per byte, its bits most significant first, right-aligned
// in 8 with a blank after the fourth character; the last byte shows only the
// bits anz leaves for it, from its low bits.
std::string BitPayloadText(const T_SeTe& te);
// Every "0" and "1" is a bit, all else is ignored; at most 264 bytes. Full
// bytes fill daten in turn, a final incomplete byte holds its k bits low;
// anz = 8 x full bytes + k. Bytes behind the payload keep their values.
void ReadBitPayload(std::string_view text, T_SeTe& te);

// Type 78: (anz + 7) / 8 bytes as upper-case hexadecimal pairs, each followed
// by a blank, ten to a line.
std::string BytePayloadText(const T_SeTe& te);
// Hexadecimal digits in pairs make bytes; a single digit before any other
// character or the end is a byte of its own; other characters only separate.
// At most 264 bytes; anz = 8 x bytes.
void ReadBytePayload(std::string_view text, T_SeTe& te);

// Type 79: one word per impulse value, each followed by a blank, eight to a
// line: the duration text when the value has an explicit duration, else "1"
// or "0".
std::string ImpulsePayloadText(const TextList& texts, const NumberSeparators& separators, const T_SeTe& te);
// A payload just taken from a built telegram, shown for an impulse
// sequence: per byte its bits, each followed by a blank, left-aligned in 16
// with a blank after the eighth character; then the sender's lock time.
std::string BuiltImpulseText(const T_SeTe& te, int lockTime);

// What reading impulses needs of channel 1: the durations of "0" and "1"
// (se.imp0, se.imp1) and the sender's lock-time flank index (bp.pdm[1][4]).
struct ImpulseInput {
    float imp0 = 0;
    float imp1 = 0;
    int32_t lockFlank = 0;
};
ImpulseInput ImpulseInputOf(const T_ComVar& channel1);
// Words cut at blanks and line breaks, commas read as points; at most 125
// values. "0" and "1" take imp0 and imp1 ("1" also sets bit 14); any other
// word must be a decimal number of ms, limited to 0.05..2000, and sets bit
// 11; other words are skipped. The polarity alternates from value to value,
// starting by the lock-time flank.
void ReadImpulsePayload(std::string_view text, const ImpulseInput& in, T_SeTe& te);

// What the text area of free types needs besides the definition: the
// catalogue, the number separators of the language, channel 1's impulse
// settings and its sender's lock time (bp.pdm[1][3]).
struct PayloadTextContext {
    const TextList& texts;
    NumberSeparators separators;
    ImpulseInput impulses;
    int lockTime = 0;
};
// The text area of free type `type` (bits, bytes, impulses) for te's payload.
std::string FreePayloadText(const PayloadTextContext& c, int type, const T_SeTe& te);
// The text area of free type `type` read into te's payload.
void ReadFreePayload(const PayloadTextContext& c, int type, std::string_view text, T_SeTe& te);
// The text area switched from free type `from` to free type `to`: what was
// typed is read as `from` and its payload shown as `to`, so that a switch
// keeps the payload. Bits and bytes keep their bytes; bits or bytes become
// one impulse per bit followed by the lock time, and an impulse sequence
// becomes one bit per impulse entered as "0" or "1".
std::string SwitchFreePayload(const PayloadTextContext& c, int from, std::string_view text, int to, T_SeTe& te);

// The payload of a telegram the send engine built for the definition: the
// frame's bits; in the interface modes (ofs > 4) only its data bits from
// frame byte ofs on.
void TakePayloadFromFrame(const T_Telegramm& built, int ofs, T_SeTe& te);

// ---- list table cells --------------------------------------------------------

// Characters 2..5 of the type's name (catalogue text 50 + typ).
std::string TypeCellText(const TextList& texts, int typ);
// An integer 0..76, or a type code (catalogue text 290) read as its 0-based
// type; nullopt when neither.
std::optional<int> ReadTypeCell(const TextList& texts, std::string_view text);

// The information bytes as text, by the row's type and length code.
std::string InfoPartText(const T_SeObj& o);
// Reads up to nine values into the row's bytes by its type and length code.
// A value is a bit pattern when it begins with "." or "I" or has 8
// characters, else an integer, decimal or with "$" hexadecimal. false, and
// no byte changes, when a value cannot be read or the text is empty.
bool ReadInfoPart(const TextList& texts, std::string_view text, T_SeObj& o);

}  // namespace vt8
