#pragma once
// Rules about single telegram objects (T_SeObj): how many information bytes a
// length code carries, empty rows, and the defaults of a telegram type.
#include <cstdint>

#include "core/foundation/catalogue.h"
#include "core/send/send_records.h"

namespace vt8 {

// Free-payload types after the 77 ordinary types 0..76.
constexpr int kTypeBits = 77;     // payload entered as bits
constexpr int kTypeBytes = 78;    // payload entered as hexadecimal bytes
constexpr int kTypeImpulses = 79; // impulse sequence
constexpr int kOrdinaryTypes = 77;
// Ordinary types without a telegram header of their own.
constexpr int kTypeShortA = 44;
constexpr int kTypeShortB = 76;

// Payload limits of a send telegram.
constexpr int kPayloadBytes = 264;
constexpr int kPayloadBits = 8 * kPayloadBytes;
constexpr int kImpulseValuesMax = 125;                 // as many as the editor takes
constexpr int kImpulseValuesStored = kPayloadBytes / 2; // as many as daten holds

// Information bytes of length code lg (0..7): 2, 1, 2, 2, 5, 5, 9, 9. Only the
// low three bits of lg count, so a stored value out of range stays harmless.
int InfoByteCount(int lg);

// A list row equal to the empty object byte for byte.
bool IsEmptyRow(const T_SeObj& o);

// Applies type t's defaults (catalogue text 300 + t): the nine bytes are
// cleared, then typ = t and da, lg, tnr, B1..B9 come from the definition
// string; akt and sys keep their values.
void ApplyTypeDefaults(const TextList& texts, T_SeObj& o, int t);

}  // namespace vt8
