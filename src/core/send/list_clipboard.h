#pragma once
// Whole rows of a send list on the clipboard: row lines as in list files,
// each ended by CR LF; cutting closes the gap, pasting inserts.
#include <string>
#include <string_view>
#include <vector>

#include "core/foundation/app_records.h"
#include "core/send/send_records.h"

namespace vt8 {

// Rows first..last (1-based, limited to 1..400) as clipboard text.
std::string RowsClipboardText(const T_AllgVar& av, const T_SeLi& li, int first, int last);

// The objects a clipboard text yields, in order; lines that are no row
// (nor an export line of the log) are skipped.
std::vector<T_SeObj> ClipboardRows(const T_AllgVar& av, int32_t ueb17, std::string_view text);

// Removes rows first..last: the rows behind move up and as many empty
// objects fill the end.
void CutRows(T_SeLi& li, int first, int last);

// Inserts the objects before row `at` (1..400): those that fit up to row
// 400 are written and the rows from `at` move down behind them; rows pushed
// beyond 400 are lost. Returns the number of rows written.
int PasteRows(T_SeLi& li, int at, const std::vector<T_SeObj>& rows);

}  // namespace vt8
