#pragma once
// Carrying the frame in c.se.te onto the line: send delay, RTS lead, the
// write itself, the time the line needs for it plus the lock time, RTS lag.
// Phases (se.stat): 0 idle, 4 send delay, 1 RTS lead, 2 transmitting, 3 RTS
// lag; the interface modes go 0 -> 1 -> 2 -> 0.
#include <cstdint>

#include "core/foundation/channel_records.h"

namespace vt8 {

struct Program;

// Milliseconds the line is busy with a frame of `length` bytes: eleven bits a
// byte and one more, at the line's baud (38400 to a line interface), rounded,
// plus one, plus the lock time se.spzt.
int32_t TransmissionTimeMs(const Program& p, const T_ComVar& c, int length);

// Sender timer 1: a wait of `ms`. Up to 54 ms it is waited out here while
// the host keeps processing messages; longer waits return at once and end
// with the one-shot timer (or, as a backstop, the tick deadline se.u1).
void SenderWait(Program& p, T_ComVar& c, int32_t ms);

// Starts the phases of a new frame in c.se.te, or goes on with the current
// one, as far as the waits allow.
void StartTransmission(Program& p, T_ComVar& c);

}  // namespace vt8
