#pragma once
// What a channel does to and reports about its line: the line-state entries
// of the log, RTS/DTR control and the activity LEDs.
#include <cstdint>

#include "core/foundation/channel_records.h"
#include "core/foundation/time_base.h"

namespace vt8 {

struct Program;

// Appends a line-state entry: kStatPortOpened / kStatPortClosed (with the
// channel's counters and settings), kStatModemChange (value = the masked
// modem status byte) or kStatRtsChange (value 0 off, 1 on).
void WriteLineState(Program& p, T_ComVar& c, uint8_t code, uint8_t value);

// bp.rts holds the RTS function in bits 0..1 and, in bit 2, DTR low.
// RTS on / off; in direct mode, functions 2 and 3 log each switch.
void RtsOn(Program& p, T_ComVar& c);
void RtsOff(Program& p, T_ComVar& c);
// Rest state: function 0 or 3 keeps RTS on, 1 or 2 off.
void RtsRest(Program& p, T_ComVar& c);
// Around a transmitted frame: function 2 raises RTS, function 3 drops it.
void RtsTransmit(Program& p, T_ComVar& c);
void RtsBackToRest(Program& p, T_ComVar& c);

inline void LedOn(T_LedVar& led) { LightLed(led.uhrLed, led.tbtn); }
inline void LedTick(T_LedVar& led) { CountDownLed(led.uhrLed, led.tbtn); }

}  // namespace vt8
