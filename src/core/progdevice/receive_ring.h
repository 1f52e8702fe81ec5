#pragma once
// The programming device's receive ring: the port's receive path writes into
// it, the line primitives read from it while they wait.
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>

namespace vt8 {

// Room for a whole transfer (8192 bytes) and a read block besides, so that a
// port that delivers a block transfer all at once (USB adapters, pseudo-
// terminals) loses nothing while the reader waits.
inline constexpr size_t kRingSize = 8192 + 512;

struct ProgRing {
    std::array<uint8_t, kRingSize> buf{};
    size_t write = 0;  // next place to store
    size_t read = 0;   // next byte to take; empty when equal to write
    uint32_t lost = 0;  // bytes dropped because the ring was full
};

bool RingEmpty(const ProgRing& ring);
size_t RingFree(const ProgRing& ring);
// Stores a received byte; a full ring drops it (and counts it in `lost`),
// which the reader then sees as a missing byte.
void RingPut(ProgRing& ring, uint8_t b);
std::optional<uint8_t> RingTake(ProgRing& ring);
// Forgets whatever was received and not yet taken.
void ClearRing(ProgRing& ring);

}  // namespace vt8
