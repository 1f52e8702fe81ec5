#pragma once
// Puts line settings on an open tty. Kept apart from serial_port.cpp because the
// kernel's termios2 header (needed for baud rates outside the standard table)
// cannot share a translation unit with <termios.h>.
#include "platform/serial_settings.h"

namespace vt8::platform {

// Raw mode, the given speed and framing, parity/framing errors and breaks
// marked in the data (PARMRK), reads that wait for one byte (VMIN 1) so that a
// non-blocking read tells "no data" (EAGAIN) from "hung up" (0).
// withParity false leaves parity off and uses 8 data bits whatever the settings
// say: what a pseudo-terminal keeps.
// When verify is set, the settings are read back and a device that silently
// dropped part of them is reported (ENOTSUP).
// Returns 0 or an errno value.
int applyLineSettings(int fd, const SerialSettings& settings, bool withParity, bool verify);

// The output baud rate the tty runs at; 0 when it cannot be read.
uint32_t lineBaud(int fd);

}  // namespace vt8::platform
