#include "core/link/send_engine.h"

#include "core/app/program.h"

namespace vt8 {

// The send engine fills these in.
void EngineStep(Program&, T_ComVar&) {}

void StopAllSending(Program&) {}

bool DownloadFileOpen(const Program&) { return false; }

}  // namespace vt8
