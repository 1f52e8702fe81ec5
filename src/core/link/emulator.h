#pragma once
// The station emulator: a channel playing a central station or an outstation.
namespace vt8 {

struct Program;
struct T_ComVar;

// Reacts to the sound telegram just received in c.em.te.
void EmulatorReceive(Program& p, T_ComVar& c);

// Empties the per-station repetition stores of the channel.
void PrepareRepetitionStores(T_ComVar& c);

}  // namespace vt8
