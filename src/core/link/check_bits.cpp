/*
 * Computes, places and verifies the check words of bit-string telegrams, stored least significant
 * bit first. CheckWord walks the information bits and XORs a running column value for each set bit
 * (Hd 4, Hd 6), or keeps two parity bits (Hd 2). PlaceCheckBits writes the word's c bits after the
 * information bits, most significant bit first. VerifyCheckBits recomputes the word and reports
 * the first check bit that differs. Bits beyond the span read as 0, and sizes are capped so bit
 * counts fit an int.
 */
#include "core/link/check_bits.h"

namespace vt8 {

namespace {

// A position past the span reads as 0 instead of failing.
bool BitAt(std::span<const uint8_t> bits, int p) {
    const auto byte = static_cast<size_t>(p / 8);
    return byte < bits.size() && ((bits[byte] >> (p % 8)) & 1) != 0;
}

// No bounds check here; PlaceCheckBits checks the room before calling it.
void SetBit(std::span<uint8_t> bits, int p, bool v) {
    const auto mask = static_cast<uint8_t>(1u << (p % 8));
    uint8_t& byte = bits[static_cast<size_t>(p / 8)];
    byte = v ? static_cast<uint8_t>(byte | mask) : static_cast<uint8_t>(byte & ~mask);
}

// Bits that fit into the span (never more than an int can count).
int SpanBits(size_t bytes) {
    // Caps the count before bytes * 8 can overflow an int.
    return bytes > 0x0FFFFFFF ? 0x7FFFFFF8 : static_cast<int>(bytes * 8);
}

// The columns of the two codes follow one from the other, so they are
// generated as the bits are walked rather than kept in tables.
uint16_t NextColumnHd4(uint16_t col) {
    // Each next column is the previous shifted right by one, XORed with the constant when bit 1 of
    // the previous was set. CheckWord starts from 738.
    return (col & 2) != 0 ? static_cast<uint16_t>((col >> 1) ^ 685) : static_cast<uint16_t>(col >> 1);
}

// Same scheme for Hd 6, keyed on bit 0, starting from 45620.
uint16_t NextColumnHd6(uint16_t col) {
    return (col & 1) != 0 ? static_cast<uint16_t>((col >> 1) ^ 42837) : static_cast<uint16_t>(col >> 1);
}

}  // namespace

int CheckBitCount(int hamming) {
    switch (hamming) {
        case kHammingHd4: return 10;
        case kHammingHd6: return 16;
        default: return 2;
    }
}

int InformationBits(int sl, bool stationByte) {
    static constexpr int kBits[8] = {49, 49, 41, 41, 69, 69, 105, 105};
    // Index by length class; without the station byte, 8 bits are dropped. Example: sl 4 without
    // it gives 69 - 8 = 61.
    return kBits[sl & 7] - (stationByte ? 0 : 8);
}

uint16_t CheckWord(std::span<const uint8_t> bits, int n, int hamming) {
    // Only bits inside the span are walked; the rest would contribute nothing anyway.
    const int end = n < SpanBits(bits.size()) ? n : SpanBits(bits.size());
    switch (hamming) {
        case kHammingHd4:
        case kHammingHd6: {
            const bool hd4 = hamming == kHammingHd4;
            uint16_t w = 0;
            uint16_t col = hd4 ? 738 : 45620;
            for (int i = 0; i < end; ++i) {
                if (BitAt(bits, i)) w ^= col;
                col = hd4 ? NextColumnHd4(col) : NextColumnHd6(col);
            }
            return w;
        }
        default: {
            // Parity of the even and of the odd positions, both starting at 1.
            uint16_t w = 3;
            for (int i = 0; i < end; ++i)
                if (BitAt(bits, i)) w ^= static_cast<uint16_t>(1u << (i & 1));
            return w;
        }
    }
}

bool PlaceCheckBits(std::span<uint8_t> bits, int n, int hamming) {
    const int c = CheckBitCount(hamming);
    // There must be room for all c bits after bit n.
    if (n < 0 || n > SpanBits(bits.size()) - c) return false;
    const uint16_t w = CheckWord(bits, n, hamming);
    // Most significant bit first: an Hd 2 word of 2 puts 1 at n and 0 at n+1.
    for (int k = 0; k < c; ++k) SetBit(bits, n + k, ((w >> (c - 1 - k)) & 1) != 0);
    return true;
}

int VerifyCheckBits(std::span<const uint8_t> bits, int n, int hamming) {
    const int c = CheckBitCount(hamming);
    const int have = SpanBits(bits.size());
    // When n lies past the span, check bit 0 is reported as the first mismatch.
    if (n < 0 || n > have) return 0;
    const uint16_t w = CheckWord(bits, n, hamming);
    for (int k = 0; k < c; ++k) {
        // A check bit cut off by the span's end counts as a mismatch at that index.
        if (n + k >= have) return k;
        if (BitAt(bits, n + k) != (((w >> (c - 1 - k)) & 1) != 0)) return k;
    }
    return kCheckBitsOk;
}

}  // namespace vt8
