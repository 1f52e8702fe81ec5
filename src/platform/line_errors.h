#pragma once
// The line-error code of a serial port: bits in the places of the classic
// communication error flags, with a break as 64 (the value the channels add
// for the break indicator).
#include <cstdint>

#include "platform/parmrk_decoder.h"

namespace vt8::platform {

namespace line_error {
inline constexpr uint8_t kReceiveOverflow = 0x01;  // the input buffer overflowed
inline constexpr uint8_t kOverrun = 0x02;          // the UART lost a character
inline constexpr uint8_t kParity = 0x04;
inline constexpr uint8_t kFraming = 0x08;
inline constexpr uint8_t kBreak = 0x40;
}  // namespace line_error

// The driver's error counters (TIOCGICOUNT), or their growth between two reads.
struct ErrorCounters {
    uint32_t overrun = 0;
    uint32_t bufferOverrun = 0;
    uint32_t parity = 0;
    uint32_t frame = 0;
    uint32_t brk = 0;
};

// Growth from before to now; the counters wrap, so unsigned differences.
ErrorCounters counterGrowth(const ErrorCounters& before, const ErrorCounters& now);

// The line-error code from what the data marks showed and how far the driver's
// counters grew (all zero where the driver keeps none). The counters tell
// parity from framing errors, which the marks do not; a marked byte they do
// not explain counts as a parity error when parity is on the line, else as a
// framing error (the only error that can mark a byte without parity).
uint8_t lineErrorBits(const ParmrkDecoder::Result& marks, const ErrorCounters& growth,
                      bool parityOnLine);

}  // namespace vt8::platform
