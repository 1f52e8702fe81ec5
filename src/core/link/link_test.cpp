/*
 * Corrupts the channel's outgoing frame when the se.lt flags ask for it, and builds the null
 * frame. In kModeDpdm only a check bit is wrong afterwards; in other modes the checksum is.
 */
#include "core/link/link_test.h"

#include <algorithm>

#include "core/app/program.h"
#include "core/foundation/protocol_mode.h"
#include "core/foundation/telegram_fields.h"
#include "core/link/frame_builder.h"
#include "core/foundation/status_codes.h"

namespace vt8 {

namespace {

constexpr uint8_t kNullFrameBits = 7;

bool WantsDamage(const Program& p, const T_ComVar& c) {
    const T_Telegramm& te = c.se.te;
    if (c.se.lt[kLtDamageAll]) return true;
    // Only a headerless telegram to a non-global station whose first data byte is 0.
    return c.se.lt[kLtDamagePollShorts] && HasNoHeader(p.av, p.ap, te) &&
           Station(p.av, p.ap, te) != p.av.globst && DataByte(p.av, p.ap, te, 0) == 0;
}

}  // namespace

void ClearLinkTest(T_SendVar& se) { std::fill(std::begin(se.lt), std::end(se.lt), false); }

void DamageIfAsked(const Program& p, T_ComVar& c) {
    T_Telegramm& te = c.se.te;
    // A frame too short to have a checksum (the direct-mode null frame, a
    // raw byte) has nothing to damage.
    if (!WantsDamage(p, c) || te.lg < 2 || te.lg > kFrameBufferSize) return;
    if (p.ap.prot == kModeDpdm) {
        const int bit = te.dlg - 1;
        const int at = kInterfaceDataStart + bit / 8;
        // For example, dlg 25 flips bit 24, which is byte 11 with mask 0x01. The bound keeps the
        // flip within the data bytes.
        if (bit < 0 || at >= te.lg - 2) return;
        te.b[at] ^= static_cast<uint8_t>(1u << (bit % 8));
        // The recomputed checksum passes, so only the check bits fail.
        te.b[te.lg - 2] = FrameChecksum(te.b, te.lg);
        te.stat = kStatCheckBits;
    } else {
        // The checksum byte wraps from 0xFF to 0x00.
        ++te.b[te.lg - 2];
        te.stat = kStatChecksum;
    }
}

void BuildNullFrame(const Program& p, T_ComVar& c) {
    T_Telegramm& te = c.se.te;
    PrepareFrame(c, te);
    if (IsInterfaceMode(p.ap.prot)) {
        WriteInterfaceHeader(te, kIfTelegram, 2, kNullFrameBits);
        // One data byte, checksum and end give lg 11 and L 5.
        te.lg = kInterfaceDataStart + 1 + 2;
        CloseVariableFrame(te);
    } else {
        te.st1 = te.st2 = 0;
        // Direct mode sends a single zero byte with no frame.
        te.lg = 1;
    }
    te.stat = kStatBitCount;
}

}  // namespace vt8
