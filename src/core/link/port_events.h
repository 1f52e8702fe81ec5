#pragma once
// What a channel's port reports: received data and modem line changes.
namespace vt8 {

struct Program;
struct T_ComVar;

// Reads what the port holds in blocks of at most 269 bytes, collects their
// line errors and hands each block on: in mode 4 to the programming device,
// in mode 3 byte by byte to the terminal (channel 1 only), else to the frame
// receiver. A port whose device went away is closed.
void OnReceivedData(Program& p, T_ComVar& c);

// Compares the modem lines with those seen last; a change of a watched line
// (bp.paend) is logged with all four line states and the watched change bits.
void CheckModemLines(Program& p, T_ComVar& c);

}  // namespace vt8
