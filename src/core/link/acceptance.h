#pragma once
// Acceptance of a received frame: framing, interface header, bit count and
// check bits, station and plausibility checks, the status code, the sorting of
// interface frames by type, the emulator's reaction, logging and the wake-up
// of the send engine.
namespace vt8 {

struct Program;
struct T_ComVar;

// Runs the whole sequence on c.em.te, which holds c.em.bnr received bytes,
// and leaves the receiver ready for the next frame.
void AcceptFrame(Program& p, T_ComVar& c);

}  // namespace vt8
