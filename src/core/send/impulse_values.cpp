/*
 * Converts impulse durations between milliseconds and the packed range and count bits, and formats
 * them for the log. Encoding and decoding use the same scale for each range, and the log text is
 * chosen from the decoded value.
 */
#include "core/send/impulse_values.h"

#include <algorithm>
#include <cmath>

namespace vt8 {

namespace {

constexpr int kDurationText = 280;
constexpr int kDurationTooLongText = 284;
constexpr float kLongest = 20410.0f;

}  // namespace

uint16_t EncodeImpulseDuration(double ms) {
    if (!(ms >= 0)) ms = 0;  // also NaN
    int range;
    double count;
    // The finest range whose count stays below 2000 is chosen: 12.34 ms gives range 3, count 1234;
    // 150 ms gives range 2, count 1500; 5000 ms gives range 0, count 500.
    if (ms < 20) {
        range = 3;
        count = ms * 100;
    } else if (ms < 200) {
        range = 2;
        count = ms * 10;
    } else if (ms < 2000) {
        range = 1;
        count = ms;
    } else if (ms < kLongest) {
        range = 0;
        count = ms * 0.1;
    } else {
        // Range 0 with count 2041 decodes to 20410 ms, which equals kLongest.
        return 2041;
    }
    // std::nearbyint rounds halves to the even neighbour in the default mode.
    const auto c = static_cast<uint16_t>(std::min(std::nearbyint(count), 2047.0));
    return static_cast<uint16_t>(range << 12 | c);
}

float ImpulseDurationMs(uint16_t value) {
    static constexpr float kScale[4] = {10.0f, 1.0f, 0.1f, 0.01f};
    // Masking drops the flag bits, so polarity, "1" and explicit markings do not change the
    // duration.
    return static_cast<float>(value & 0x7FF) * kScale[(value >> 12) & 3];
}

std::string ImpulseDurationText(const TextList& texts, uint16_t value, const NumberSeparators& separators) {
    const float x = ImpulseDurationMs(value);
    // A decoded duration of 20410 ms or more uses text 284; otherwise range r picks text 280 + r.
    const int text = x >= kLongest ? kDurationTooLongText : kDurationText + ((value >> 12) & 3);
    return FormatText(Txt(texts, text), {x}, separators);
}

}  // namespace vt8
