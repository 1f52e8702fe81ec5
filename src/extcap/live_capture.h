#pragma once
// The capture step of vantor8dump: the engine online on the interface's port
// (or the demo link), every frame it logs written at once to Wireshark's fifo
// as a pcap record, until the fifo or the control pipe closes or a stop
// signal comes; then the engine closes its ports and log as on any stop.
#include "extcap/dump_request.h"

namespace vt8::dump {

// Runs the capture; the exit code (one line on stderr when it is not 0).
int RunCapture(const DumpRequest& request);

}  // namespace vt8::dump
