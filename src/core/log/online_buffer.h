#pragma once
// The online view's buffer: the newest logged entries that pass the output
// filter, waiting to be drawn on the next ticks.
#include <cstdint>

#include "core/foundation/telegram_record.h"

namespace vt8 {

constexpr int kOnlineSlots = 16;

// A slot holds an entry while its lga is not 0. The view draws from ri up to
// wi; the store writes at wi.
struct OnlineBuffer {
    T_Telegramm te[kOnlineSlots]{};
    int32_t wi = 0;       // next slot the store writes
    int32_t ri = 0;       // next slot the view draws
    bool redraw = false;  // the view must draw the whole buffer again
};

// Copies the entry's stored bytes (lga of them) into the slot at wi and
// advances wi; when the view falls 16 behind, the two oldest undrawn entries
// are dropped.
void OnlinePut(OnlineBuffer& ob, const T_Telegramm& te);

// Empties the buffer: indices, flag and all slots 0.
void OnlineClear(OnlineBuffer& ob);

}  // namespace vt8
