#pragma once
// Check words of 8-FW telegrams in the interface modes. A telegram travels as a
// bit string: bit p is bit p % 8 of byte p / 8 (least significant bit first).
// Over the n information bits 0..n-1 a check word of c bits is formed with the
// code the direction's Hamming index selects; its c bits follow directly at
// positions n..n+c-1, most significant bit of the word first.
#include <cstdint>
#include <span>

namespace vt8 {

// Hamming index of a direction (bp.pdm group element 2).
constexpr int kHammingHd2 = 0;
constexpr int kHammingHd4 = 1;
constexpr int kHammingHd6 = 2;

// A short telegram: station byte plus a 4-bit code, always with Hd 2.
constexpr int kShortTelegramBits = 11;
// Longest telegram (length class 6 or 7 with station byte) and widest word.
constexpr int kMaxInformationBits = 105;
constexpr int kMaxCheckBits = 16;

// Check bits of the code: 2 (Hd 2), 10 (Hd 4), 16 (Hd 6). An index other than
// 1 or 2 counts as Hd 2, the code of index 0.
int CheckBitCount(int hamming);

// Information bits of a long telegram of length class sl (only its low three
// bits count): 49, 41, 69 or 105 with the station byte, 8 fewer without.
int InformationBits(int sl, bool stationByte);

// The check word over bits 0..n-1; bits beyond the end of the span count as 0.
uint16_t CheckWord(std::span<const uint8_t> bits, int n, int hamming);

// Writes the c check bits of the word over bits 0..n-1 at positions n..n+c-1.
// Returns false and changes nothing when they do not fit into the span.
bool PlaceCheckBits(std::span<uint8_t> bits, int n, int hamming);

// Verifying a received bit string: recompute the word over bits 0..n-1 and
// compare it bit by bit with the c bits that follow. Returns kCheckBitsOk, or
// the number k (0..c-1) of the first check bit (position n + k) that differs
// or lies beyond the end of the span.
constexpr int kCheckBitsOk = -1;
int VerifyCheckBits(std::span<const uint8_t> bits, int n, int hamming);

}  // namespace vt8
