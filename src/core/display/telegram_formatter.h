#pragma once
// Turns one log entry into the text lines every view, printout and export
// shows, one line per call, in the output format of the settings (2..8) and
// with the heading line of the time column.
//
//   PrepareTelOutput(p, ta, entry, oldestNr);
//   for (TelLine l = NextTelLine(p, ta); !l.text.empty(); l = NextTelLine(p, ta)) draw(l);
//
// Lines are UTF-8. The shared record p.ta keeps the time stamp of the last
// heading line of any run (dtalt) for the time differences; a view rebuild
// sets it to 0.
#include <string>

#include "core/foundation/app_records.h"
#include "core/foundation/catalogue.h"
#include "core/foundation/colour_index.h"
#include "core/foundation/settings_record.h"
#include "core/foundation/status_codes.h"
#include "core/foundation/telegram_record.h"

namespace vt8 {

struct Program;

enum OutputFormat : int32_t {
    kFormatBit = 2,
    kFormatLogisch = 3,
    kFormatMw = 4,
    kFormatHexBcd = 5,
    kFormatByteSeries = 6,
    kFormatExport = 7,
    kFormatByteSeriesBits = 8,
};

struct TelLine {
    std::string text;  // empty = no more lines
    T_FarbIndex cl{};  // the colour pair to draw it in
};

// Takes a copy of the entry into ta and sets its colours. oldestNr is the
// number of the oldest entry the log store still holds: numbers are shown
// counted from it, so that it shows as 1.
void PrepareTelOutput(Program& p, T_TeleAusgabe& ta, const T_Telegramm& te, int32_t oldestNr);

// The next line of the prepared entry; empty text after the last one.
TelLine NextTelLine(Program& p, T_TeleAusgabe& ta);
// The same line appended to out, built there in place; false, with out
// unchanged, after the last one.
bool AppendNextTelLine(Program& p, T_TeleAusgabe& ta, std::string& out);

// Whether the entry's lines begin with a heading line, which also makes its
// time stamp the base of the next time difference.
bool HasHeadingLine(const T_Einst& einst, const T_Telegramm& te);

// The lines an entry takes on screen, for scrolling before it is drawn.
int CountTelLines(const T_AllgPar& ap, const T_Einst& einst, const T_Telegramm& te);

// The status text of an entry: catalogue text 432 + status, with the
// direction, modem lines, message text or port details where it has them.
std::string StatusText(const TextList& texts, const T_Einst& einst, const T_Telegramm& te);

}  // namespace vt8
