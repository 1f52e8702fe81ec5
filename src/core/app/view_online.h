#pragma once
// The online view: telegrams appear as they are logged, one per timer tick,
// from the online buffer the log store fills.
#include "core/display/view_area.h"
#include "core/foundation/telegram_record.h"

namespace vt8 {

struct Program;

// Called on every timer tick. In the online view it draws one buffered
// telegram, or, when a redraw was asked for, clears the area and draws as
// many of the newest buffered telegrams as fit.
void OnlineViewTick(Program& p, ViewArea& v);

// Draws one telegram below the last, scrolling the area up when it would not fit.
void ShowOnlineTelegram(Program& p, ViewArea& v, const T_Telegramm& te);

}  // namespace vt8
