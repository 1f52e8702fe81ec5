#pragma once
// The fields of a 8-FW telegram inside its frame, the decoding of a telegram
// record's header fields, the type classification into the type index, and the
// textual type codes and type definition strings of the catalogue.
//
// B(j) is frame byte j of T_Telegramm.b; the telegram's user data start at
// av.ofs + te.ofs, so U(k) = B(av.ofs + te.ofs + k): U(0) the station byte,
// U(1..3) the header bytes H1..H3, U(4) onward the data bytes. Every read is
// checked against te.lg and the 270-byte buffer; a byte outside reads as 0.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/foundation/app_records.h"
#include "core/foundation/catalogue.h"
#include "core/foundation/telegram_record.h"

namespace vt8 {

// Frame byte j, 0 when j lies outside the frame held in the record.
uint8_t FrameByte(const T_Telegramm& te, int j);
// User data byte U(k).
uint8_t UserByte(const T_AllgVar& av, const T_Telegramm& te, int k);

// A fixed frame 0x10 ... in direct mode that was accepted (stat 40).
bool IsAcceptedFixedFrame(const T_AllgPar& ap, const T_Telegramm& te);
// Short telegrams: an accepted fixed frame, or a variable frame 0x68 whose
// length is av.ofs + 4.
bool HasNoHeader(const T_AllgVar& av, const T_AllgPar& ap, const T_Telegramm& te);

int Station(const T_AllgVar& av, const T_AllgPar& ap, const T_Telegramm& te);
int Tge(const T_AllgVar& av, const T_Telegramm& te);     // station flag, S bit 7
int Da(const T_AllgVar& av, const T_Telegramm& te);      // data kind, H1 bits 6..7
int Ueb(const T_AllgVar& av, const T_Telegramm& te);     // acknowledgement flag, H1 bit 5
int Tfk(const T_AllgVar& av, const T_Telegramm& te);     // sequence number, H1 bits 0..4
int TelNr(const T_AllgVar& av, const T_Telegramm& te);   // H2 + H3 bits 0..1, 0..1023
int Sl(const T_AllgVar& av, const T_Telegramm& te);      // length class, H3 bits 2..4
int Sys(const T_AllgVar& av, const T_Telegramm& te);     // system field, H3 bits 5..7
// Data byte a, U(4 + a); for a short telegram data byte 0 is its 4-bit code.
int DataByte(const T_AllgVar& av, const T_AllgPar& ap, const T_Telegramm& te, int a);

// Sets st (only when te.ofs is 0), and sl, da, tnr from the header when the
// frame has one; otherwise they stay 0.
void DecodeTelegram(const T_AllgVar& av, const T_AllgPar& ap, T_Telegramm& te);
// typi = type index + 1 for a decoded frame with header; others keep typi.
void ClassifyTelegram(const T_AllgVar& av, const T_AllgPar& ap, T_Telegramm& te);
// The type index 0..75, or -1 for no type; ueb17 is T_AllgPar.ueb17.
int TypeIndex(int da, int sl, int tnr, int tfk, int32_t ueb17);

// ---- type codes (catalogue text 290) ---------------------------------------

constexpr int kTypeCodesText = 290;
// A code such as two letters of text 290 and a number ("6A"/"6B" in the first
// group): 0 when invalid, else the type number, counted like typi (type index + 1).
int ParseTypeCode(const TextList& texts, std::string_view text);
// The code ParseTypeCode reads back as typeNumber (1..77), written with the
// first four codes of text 290; empty when there is none.
std::string TypeCodeText(const TextList& texts, int typeNumber);

// ---- type definition strings (catalogue texts 300 + t) ---------------------

constexpr int kTypeDefinitionText = 300;
// Default contents of a row of one telegram type. Fields that are missing or
// not a valid number take the fallbacks below, and ok turns false; data bytes
// beyond the end of the text are 0 without making it false.
struct TypeDefaults {
    uint8_t da = 2;
    uint8_t lg = 4;
    uint16_t tnr = 516;
    uint8_t b[9] = {};
    bool ok = true;
};
TypeDefaults ReadTypeDefinition(std::string_view def);
TypeDefaults TypeDefinition(const TextList& texts, int type);

}  // namespace vt8
