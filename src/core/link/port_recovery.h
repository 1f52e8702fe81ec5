#pragma once
// A port whose device goes away while open (an adapter pulled out, the other
// end of a virtual cable closed) is closed cleanly and the user is told; while
// the program stays online the channel looks for the device every few seconds
// and opens it again when it is back.
#include <cstdint>

namespace vt8 {

struct Program;
struct T_ComVar;

inline constexpr double kLostPortProbeSeconds = 3;

// The port reported that its device is gone.
void PortLost(Program& p, T_ComVar& c);

// From the tick: reopens a lost port once its device exists again.
void ProbeLostPort(Program& p, T_ComVar& c);

}  // namespace vt8
