/*
 * Fills the online view's ring of kOnlineSlots entries.
 */
#include "core/log/online_buffer.h"

#include <cstring>

namespace vt8 {

void OnlinePut(OnlineBuffer& ob, const T_Telegramm& te) {
    T_Telegramm& slot = ob.te[ob.wi];
    slot = T_Telegramm{};
    const size_t length = te.lga <= sizeof te ? te.lga : sizeof te;
    std::memcpy(&slot, &te, length);
    ob.wi = (ob.wi + 1) % kOnlineSlots;
    // When wi catches up with ri, ri jumps two slots, dropping the two oldest undrawn entries.
    if (ob.wi == ob.ri) ob.ri = (ob.ri + 2) % kOnlineSlots;
}

void OnlineClear(OnlineBuffer& ob) { ob = OnlineBuffer{}; }

}  // namespace vt8
