#pragma once
// Ctrl+C, SIGTERM and SIGHUP end a command's loop rather than the process, so that
// logs are closed and temporary files removed; a closed pipe on stdout shows
// as a failed write instead of killing the process.
#include <atomic>

namespace vt8::cli {

// Set by SIGINT, SIGTERM and SIGHUP once CatchStopSignals ran.
std::atomic<bool>& StopRequested();
void CatchStopSignals();

}  // namespace vt8::cli
