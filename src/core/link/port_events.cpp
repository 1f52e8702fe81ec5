/*
 * Pulls received bytes off a channel's port in blocks, routes each block by channel and protocol
 * mode, and turns modem line changes into a logged line state. OnReceivedData loops while the port
 * stays open. For each block it stores the byte count and ORs the line errors into c.em, then
 * hands the block on. A lost device ends the loop through PortLost. CheckModemLines keeps the last
 * seen upper nibble in c.modemLast, so each call reports only the changes since the previous call.
 */
#include "core/link/port_events.h"

#include <algorithm>

#include "core/app/program.h"
#include "core/foundation/protocol_mode.h"
#include "core/link/frame_receiver.h"
#include "core/link/line_control.h"
#include "core/foundation/port_io.h"
#include "core/link/port_recovery.h"
#include "core/foundation/status_codes.h"

namespace vt8 {

namespace {


// Only com1 can feed the programming-device or terminal callbacks. Channel 2, and every other
// mode, always goes to ReceiveBlock. The receive LED is lit even when no callback is set.
void HandOn(Program& p, T_ComVar& c, const uint8_t* block, size_t count) {
    const bool channel1 = &c == &p.com1;
    if (channel1 && p.ap.prot == kModeProgDevice) {
        if (p.onProgDeviceBlock) p.onProgDeviceBlock(block, count);
        LedOn(c.LedR);
    } else if (channel1 && p.ap.prot == kModeTerminal) {
        if (p.onTerminalByte) {
            for (size_t i = 0; i < count; ++i) p.onTerminalByte(block[i]);
        }
        LedOn(c.LedR);
    } else {
        ReceiveBlock(p, c, block, count);
    }
}

}  // namespace

void OnReceivedData(Program& p, T_ComVar& c) {
    uint8_t block[kReceiveBlockSize];
    while (c.se.open) {
        const PortReadResult r = c.pCp->read(block, sizeof block);
        // The count the port reports is clamped to the buffer, so a larger figure cannot run past
        // block.
        const size_t count = std::min(r.count, sizeof block);
        // A block with no bytes but with line errors is still handed on, so that the errors reach
        // the receiver.
        if (count > 0 || r.lineErrors != 0) {
            c.em.anz = static_cast<uint16_t>(count);
            c.em.fehl |= r.lineErrors;
            HandOn(p, c, block, count);
        }
        if (r.lost) {
            PortLost(p, c);
            return;
        }
        // A short block took all there was.
        if (count < sizeof block) return;
    }
}

void CheckModemLines(Program& p, T_ComVar& c) {
    if (!c.se.open || c.hCpModStat == 0) return;
    const std::optional<uint8_t> lines = c.pCp->modemLines();
    if (!lines) return;
    const uint8_t now = *lines & 0xF0;
    // Change flags in bits 0..3 (CTS, DSR, RI, DCD) below the states in 4..7.
    const uint8_t changed = static_cast<uint8_t>((now ^ c.modemLast) >> 4);
    c.modemLast = now;
    // Example: last 0x30 and now 0x10 give changed 0x02 (DSR). With paend 0x20 the mask is 0xF2,
    // so s = 0x12 and the change is logged.
    const uint8_t s = static_cast<uint8_t>((now | changed) & ((c.se.paend >> 4) | 0xF0));
    if ((s & 15) != 0) WriteLineState(p, c, kStatModemChange, s);
}

}  // namespace vt8
