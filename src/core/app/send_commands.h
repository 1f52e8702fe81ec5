#pragma once
// The main window's commands on the send definitions: loading and saving
// the send definition file, starting and stopping, and the captions of the
// send and edit commands.
#include <string>

#include "core/app/program.h"

namespace vt8 {

// When the current definitions changed and would be replaced by another
// file: asks with question 1134 (Yes / No / Cancel). Yes saves them to
// dtSeTeLi first. False when the user cancelled or the save failed; the
// definitions are then kept.
bool SaveChangedDefinitions(Program& p);

// Load send definitions (file menu, recently used list): when online only
// after Yes to question 1204; changed definitions are offered for saving
// (question 1134) unless `file` is the current one. The parameters the file
// carries are range-checked and the channels initialised with them; a new
// element text file named by it is loaded. False when declined or the file
// could not be read (notice 1216).
bool LoadSendDefinitions(Program& p, const std::string& file);

// miSeTeSav: writes the definitions to `file`, which then is the current
// one and goes to the recently used list. False (notice 1217) on failure.
bool SaveSendDefinitions(Program& p, const std::string& file);

// aSeTe1..12, aSeLi1..12: a start request; a refusal is shown (870 offline,
// 1137 no port, 874 empty list). Returns whether the definition was started.
bool StartSendTelegram(Program& p, int slot);
bool StartSendList(Program& p, int slot);

// miSeStop: every definition inactive (clock triggers stay armed).
void StopSending(Program& p);
// Whether any send telegram or send list is active (enables miSeStop).
bool SendingActive(const Program& p);

// The definitions changed in a way the captions of the 48 send and edit
// commands show (names, trigger kinds): the window takes them anew.
void SendCaptionsChanged(Program& p);

// Caption of send command `slot` (1..12): the slot in hexadecimal, the
// trigger kind's short text (864 + kind), its value for kinds 1..4, a blank
// and the name. Edit commands add "...".
std::string SendActionCaption(const Program& p, bool list, int slot, bool edit);

}  // namespace vt8
