#pragma once
// The two kinds of output view, online view and log view, and the view
// commands of the main window that change what the views show.
#include "core/app/program.h"

namespace vt8 {

// Codes of a log view rebuild request.
constexpr int kRebuildPlain = 0;      // after dialogs and simple changes
constexpr int kRebuildTimeColumn = 1;
constexpr int kRebuildFileOrView = 35;  // the log file or the view kind changed

void RequestRebuild(Program& p, int code);
// The window shows the program's state again (the view state display).
void RefreshViewState(Program& p);

// Online view: the log view's reader is closed and the view rebuilt. Log
// view: the reader is prepared at the end of the log and the view rebuilt.
void ShowOnlineView(Program& p);
void ShowLogView(Program& p);
// Shows the current kind again (after loading definitions or a language).
void ShowViewKind(Program& p);

// aAusgLog: switches between the two; aAusgOnl: to the online view.
void ToggleViewKind(Program& p);
void ToOnlineView(Program& p);

// aZeit: the time column on or off, except in the export format (7).
void ToggleTimeColumn(Program& p);
// afBit..afDez: output format 2..8; the export format brings the time column.
void SetOutputFormat(Program& p, int format);
// aClear: empties the online view's buffer.
void ClearOnlineView(Program& p);
// aReset: an entry with catalogue text 585 for channel 1, the per-direction
// counters cleared.
void ResetCounters(Program& p);

// aAFiltAE: switches a defined output filter on or off; without one, error
// notice 1215 and false. A rebuild with code 0 follows either way.
bool ToggleOutputFilter(Program& p);

}  // namespace vt8
