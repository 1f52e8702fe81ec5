#include "core/progdevice/receive_ring.h"

namespace vt8 {

bool RingEmpty(const ProgRing& ring) { return ring.read == ring.write; }

size_t RingFree(const ProgRing& ring) {
    const size_t used = (ring.write + kRingSize - ring.read) % kRingSize;
    return kRingSize - 1 - used;
}

void RingPut(ProgRing& ring, uint8_t b) {
    if (RingFree(ring) == 0) {
        ++ring.lost;
        return;
    }
    ring.buf[ring.write] = b;
    ring.write = (ring.write + 1) % kRingSize;
}

std::optional<uint8_t> RingTake(ProgRing& ring) {
    if (RingEmpty(ring)) return std::nullopt;
    const uint8_t b = ring.buf[ring.read];
    ring.read = (ring.read + 1) % kRingSize;
    return b;
}

void ClearRing(ProgRing& ring) {
    ring.buf.fill(0);
    // Unread bytes are stale: dropping them here keeps them from being taken
    // as zeros (or as echoes and data) by the next exchange.
    ring.read = ring.write;
    ring.lost = 0;
}

}  // namespace vt8
