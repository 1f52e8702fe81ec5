#include "core/link/emulator.h"

#include "core/app/program.h"

namespace vt8 {

// The emulator fills these in.
void EmulatorReceive(Program&, T_ComVar&) {}

void PrepareRepetitionStores(T_ComVar&) {}

}  // namespace vt8
