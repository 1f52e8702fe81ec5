#pragma once
// The send engine: one step per tick and per engine message of a channel.
namespace vt8 {

struct Program;
struct T_ComVar;

// One step of the channel's sender (and of its emulator).
void EngineStep(Program& p, T_ComVar& c);

// Every send telegram and send list returns to idle.
void StopAllSending(Program& p);

// A file is being downloaded to the line interface.
bool DownloadFileOpen(const Program& p);

}  // namespace vt8
