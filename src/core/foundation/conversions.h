#pragma once
// Conversions between numbers and the texts users type or read: integer lists
// kept in one string, station lists, bit strings, BCD and bit counts, sequence
// numbers, and the two choice lists several dialogs show. The separator, the
// hexadecimal prefix and the bit characters come from the application state.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/foundation/app_records.h"
#include "core/foundation/catalogue.h"
#include "core/foundation/channel_records.h"

namespace vt8 {

// ---- integers ------------------------------------------------------------

// An optional sign and decimal digits, or hexadecimal digits after "$" or "0x";
// surrounding blanks are ignored. Anything else, or a value outside int32, is
// a failed conversion (nullopt).
std::optional<int32_t> ParseInt(std::string_view text);

// The text as an integer; unless low == high it must also lie in low..high.
std::optional<int32_t> NumberInRange(std::string_view text, int32_t low, int32_t high);

// ---- integer lists kept in a string, every value followed by av.tz ------

std::string JoinList(const T_AllgVar& av, std::span<const int32_t> values);
int CountSeparators(const T_AllgVar& av, std::string_view text);
// The text up to the first separator (all of it when there is none); the text
// loses that part and the separator.
std::string TakeField(std::string& text, char sep);
std::string TakeTzField(const T_AllgVar& av, std::string& text);
// Field k (k >= 1) between the (k-1)-th and the k-th separator; empty when the
// text has fewer than k fields.
std::string Field(const T_AllgVar& av, std::string_view text, int k);

// ---- station numbers -------------------------------------------------------

constexpr int kMaxStations = 15;

// Numbers found in a station text: runs of number characters, at most 15.
// A run that does not convert ends the search and sets failed.
struct FoundNumbers {
    std::vector<int32_t> values;
    bool failed = false;
};
FoundNumbers ParseNumbers(const T_AllgVar& av, std::string_view text);

// Fills st with the valid numbers (globst < n <= mskst) in order, anz = their
// count, globst after the last one. True only when every number found was
// valid.
bool ParseStationList(const T_AllgVar& av, std::string_view text, T_StatNr& st);
// " 3 5 17": a blank before each station of the list.
std::string StationListText(const T_StatNr& st);
// 0-based index of the station in the list, searched from the end; -1 absent.
int StationIndex(const T_StatNr& st, int station);
// Number of usable entries of a stored list: anz limited to 0..15.
int StationCount(const T_StatNr& st);

// ---- bit strings -----------------------------------------------------------

// The bits of v, most significant first, written with av.bitz: exactly w
// characters, or for w <= 0 as many as v needs (at least one).
std::string Bits(const T_AllgVar& av, uint32_t v, int w);
// Bits(v, 8) cut to c characters, blank-filled to 8, a blank after the fourth,
// right-aligned in 12.
std::string ByteBitsForDisplay(const T_AllgVar& av, uint32_t v, int c);
// Bits(v, w), with a blank before the last four when w > 4, right-aligned in 12.
std::string BitsForDisplay(const T_AllgVar& av, uint32_t v, int w);
void AppendBitsForDisplay(std::string& out, const T_AllgVar& av, uint32_t v, int w);

// Reading a bit string with the bit characters of catalogue text 28
// (positions 1..3 stand for 0, from 4 on for 1).
struct BitsRead {
    bool ok = false;
    uint32_t value = 0;  // when ok
    int pos = 0;         // when not ok: 1-based position of the first bad character
};
constexpr int kBitCharsText = 28;
BitsRead ReadBits(const TextList& texts, std::string_view text);

// ---- characters, BCD, bit counts, sequence numbers --------------------------

// "0".."9", "A".."F", "a".."f" and the low 8 bits of av.khex; nothing above 255.
bool IsNumberChar(const T_AllgVar& av, uint32_t c);
bool IsDecimalDigit(uint32_t c);
// Every hexadecimal digit up to the highest non-zero one is 0..9 (0 is BCD).
bool IsBcd(uint32_t v);
int BitCount(uint16_t v);
int BitCountOfBytes(std::span<const uint8_t> bytes);
// Sequence numbers cycle 1..30: 1 when the low 8 bits of n are 30, else n + 1.
int32_t NextSequenceNumber(int32_t n);

// A character typed into a numeric entry field: blank, "$", "-", ".", digits,
// "A".."F" and "I" pass (letters in upper case); anything else is refused.
std::optional<char> NumericEntryChar(char c);

// ---- choice lists ------------------------------------------------------------

constexpr int kSendListChoiceLabel = 249;
constexpr int kStationChoiceHint = 502;
// Text 267, then texts 253..266: 15 items, index 0 = no list.
std::vector<std::string> SendListChoiceItems(const TextList& texts);
// A blank and the number for each station of the list, then a blank and globst.
std::vector<std::string> StationChoiceItems(const T_AllgVar& av, const T_StatNr& st);
// The item to select for a stored station index: the index itself when it is
// below the item count, else 0 (and the stored index becomes 0).
int SelectStoredIndex(int32_t& stored, int itemCount);

}  // namespace vt8
