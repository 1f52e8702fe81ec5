#pragma once
// Impulse values of an impulse sequence (uint16): bit 15 polarity, bit 14 an
// impulse entered as "1", bit 11 an explicit duration, bits 12..13 range r
// and bits 0..10 count c; the duration is c x 10, 1, 0.1 or 0.01 ms for
// r = 0..3.
#include <cstdint>
#include <string>

#include "core/foundation/catalogue.h"
#include "core/foundation/text_format.h"

namespace vt8 {

constexpr uint16_t kImpulsePolarity = 0x8000;
constexpr uint16_t kImpulseOne = 0x4000;
constexpr uint16_t kImpulseExplicit = 0x0800;

// Range and count bits of a duration in ms, with the finest range that
// holds it; durations from 20410 ms on give the largest value (r 0, c 2041).
// Counts round to the nearest integer, halves to the even neighbour.
uint16_t EncodeImpulseDuration(double ms);

// The duration of an impulse value in ms, computed in single precision.
float ImpulseDurationMs(uint16_t value);

// The duration as the log shows it: catalogue text 280 + range used as a
// format with the duration, text 284 from 20410 ms on.
std::string ImpulseDurationText(const TextList& texts, uint16_t value, const NumberSeparators& separators);

}  // namespace vt8
