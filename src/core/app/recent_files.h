#pragma once
// The recently used files of the file menu: at most six, most recent first,
// kept in the settings between runs.
#include <string>

#include "core/app/program.h"

namespace vt8 {

constexpr size_t kMaxRecentFiles = 6;

// Puts the file on top of the list (moving it when it is there already).
void AddRecentFile(Program& p, const std::string& file);

// The list from the settings; files that no longer exist are left out.
void RecentFilesFromSettings(Program& p);
// The list into the settings (at the close of the window).
void RecentFilesToSettings(Program& p);

// A recently used entry chosen: a missing file is warned about (text 820)
// and leaves the list; otherwise it moves to the top and is opened by its
// extension as log, send definitions or element texts. False when it was
// missing, unknown or its opening failed.
bool OpenRecentFile(Program& p, size_t index);

}  // namespace vt8
