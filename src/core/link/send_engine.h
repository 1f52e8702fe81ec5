#pragma once
// The send engine: what a channel transmits next (the line interface's own
// frames, the emulator's, due send definitions) and when.
//
// Hosts drive it in two ways:
//  - HostMessage::EngineStep (posted after every received frame and when a
//    sender's long wait ends) is handed to RunEngineMessage (channel.h);
//  - every one-shot timer the engine started with Host::startOneShot is
//    handed, when it fires on the main loop, to OnSenderTimer with the id
//    startOneShot returned and the tag it was given (the channel number).
#include <cstdint>

#include "core/link/interface_download.h"

namespace vt8 {

struct Program;
struct T_ComVar;

// One step of the channel's sender (and of its emulator). Runs on every tick
// and every engine message; a step nested in a short wait of another returns
// at once unless that wait is already over.
void EngineStep(Program& p, T_ComVar& c);

// A sender's one-shot timer fired. When it is the timer the channel (tag 1
// or 2) waits for, its wait ends and an engine step is posted. A stale timer
// (one whose wait has been replaced) does nothing and leaves the newer one
// alone.
void OnSenderTimer(Program& p, uint32_t id, intptr_t tag);

// Every send telegram and send list returns to idle.
void StopAllSending(Program& p);

// Builds and starts a short telegram to `station` with a 4-bit code.
void SendShortTelegram(Program& p, T_ComVar& c, int station, int code);
// Builds and starts one of the emulator's long telegrams from its code.
void SendCommandTelegram(Program& p, T_ComVar& c, uint32_t code);
// Starts the first due send definition; false when none is due.
bool SendDueDefinition(Program& p, T_ComVar& c);

}  // namespace vt8
