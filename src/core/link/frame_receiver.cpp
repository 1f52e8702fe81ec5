#include "core/link/frame_receiver.h"

#include <cmath>

#include "core/app/program.h"
#include "core/foundation/protocol_mode.h"
#include "core/foundation/status_codes.h"
#include "core/link/acceptance.h"
#include "core/link/channel.h"
#include "core/link/frame_builder.h"
#include "core/link/line_control.h"

namespace vt8 {

namespace {


// Four bytes 0x68 L L 0x68 with L >= 4 announce L user bytes; anything else
// is closed as it is.
void ExamineLength(T_EmpfVar& em) {
    const uint8_t* b = em.te.b;
    if (b[1] == b[2] && b[3] == kVariableFrameStart && b[1] >= 4) em.tlg = static_cast<uint16_t>(b[1] + 6);
}

void ReceiveByte(Program& p, T_ComVar& c, uint8_t byte) {
    T_EmpfVar& em = c.em;
    if (!em.syn && (byte == kVariableFrameStart || byte == kFixedFrameStart)) {
        if (em.bnr > 0) CompleteFrame(p, c);
        em.te.b[0] = byte;
        em.bnr = 1;
        em.syn = true;
        em.te.ta = kTaTelegram;
        em.tlg = byte == kVariableFrameStart ? 4 : 5;
        return;
    }
    // tlg never exceeds the buffer, but it lives in a record anybody may
    // have left at 0: the buffer bound keeps the index inside in any case.
    em.te.b[em.bnr++] = byte;
    if (em.bnr < em.tlg && em.bnr < sizeof em.te.b) return;
    if (em.bnr == 4 && em.tlg == 4 && em.syn && em.te.b[0] == kVariableFrameStart) {
        ExamineLength(em);
        if (em.tlg > 4) return;
    }
    CompleteFrame(p, c);
}

}  // namespace

void ReceiveBlock(Program& p, T_ComVar& c, const uint8_t* block, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        if (c.em.anz > 0) --c.em.anz;
        ReceiveByte(p, c, block[i]);
    }
    if (c.em.fehl != 0) CompleteFrame(p, c);
    const uint32_t wait = c.em.syn ? c.em.TOut
                                   : 60 + static_cast<uint32_t>(std::lrint(44000.0 / LineBaud(c.bp)));
    c.em.toc = p.host->msCounter() + wait;
    if (p.ap.prot == kModeDirect) LedOn(c.LedR);
}

void CompleteFrame(Program& p, T_ComVar& c) { AcceptFrame(p, c); }

bool FrameTimedOut(const T_ComVar& c, uint32_t now) {
    // Compared as a signed distance so that the counter's wrap after 49.7
    // days cannot leave a frame open for weeks.
    return c.em.bnr != 0 && static_cast<int32_t>(now - c.em.toc) > 0;
}

}  // namespace vt8
