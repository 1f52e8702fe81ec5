#pragma once
// The main window's side of the element text table: which file it comes
// from (av.dtTxt) and the commands that load and empty it. The table itself
// is loaded through the window hooks.
#include <string>

#include "core/app/program.h"

namespace vt8 {

// Loads av.dtTxt into the table; when that fails no file is named any more.
void LoadCurrentElementTexts(Program& p);

// aTextLoad: the file goes to the recently used list and is loaded; the
// send definitions name it, so they count as changed.
bool LoadElementTextsCommand(Program& p, const std::string& file);

// miTextClr: the table emptied, no file named; the definitions changed.
void ClearElementTextsCommand(Program& p);

}  // namespace vt8
