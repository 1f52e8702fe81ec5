/*
 * Turns the driver's counter growth and the data marks into one line-error byte. counterGrowth
 * subtracts two counter reads, and lineErrorBits maps each counter that grew to its bit.
 */
#include "platform/line_errors.h"

namespace vt8::platform {

ErrorCounters counterGrowth(const ErrorCounters& before, const ErrorCounters& now) {
    return {now.overrun - before.overrun, now.bufferOverrun - before.bufferOverrun,
            now.parity - before.parity, now.frame - before.frame, now.brk - before.brk};
}

uint8_t lineErrorBits(const ParmrkDecoder::Result& marks, const ErrorCounters& growth,
                      bool parityOnLine) {
    uint8_t bits = 0;
    if (growth.overrun) bits |= line_error::kOverrun;
    if (growth.bufferOverrun) bits |= line_error::kReceiveOverflow;
    if (growth.parity) bits |= line_error::kParity;
    if (growth.frame) bits |= line_error::kFraming;
    if (growth.brk || marks.lineBreak) bits |= line_error::kBreak;
    // A marked byte that no grown counter explains adds a single bit: with parity on the line and
    // no counter growth, the result is 0x04.
    if (marks.byteError && (bits & (line_error::kParity | line_error::kFraming)) == 0)
        bits |= parityOnLine ? line_error::kParity : line_error::kFraming;
    return bits;
}

}  // namespace vt8::platform
