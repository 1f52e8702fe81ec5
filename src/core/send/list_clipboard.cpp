/*
 * Copies, cuts and pastes rows of a send list, numbered 1..kListRows, with row ranges clamped to
 * the list. Copying writes each row as one text line ended by CR LF, and reading back keeps only
 * the lines ReadRowLine accepts. Cutting closes the gap and fills the end with empty rows; pasting
 * shifts rows down and drops what falls off the end.
 */
#include "core/send/list_clipboard.h"

#include <algorithm>

#include "core/send/send_defaults.h"
#include "core/send/send_file_io.h"
#include "core/send/send_lines.h"

namespace vt8 {

std::string RowsClipboardText(const T_AllgVar& av, const T_SeLi& li, int first, int last) {
    first = std::max(first, 1);
    last = std::min(last, kListRows);
    // If first > last after clamping, the loop never runs and the text is empty.
    std::string text;
    for (int r = first; r <= last; ++r) text += RowLine(av, li.objs[r - 1]) + "\r\n";
    return text;
}

std::vector<T_SeObj> ClipboardRows(const T_AllgVar& av, int32_t ueb17, std::string_view text) {
    std::vector<T_SeObj> rows;
    for (const std::string& line : TextLines(text))
        if (const auto o = ReadRowLine(av, ueb17, line)) rows.push_back(*o);
    return rows;
}

void CutRows(T_SeLi& li, int first, int last) {
    first = std::max(first, 1);
    last = std::min(last, kListRows);
    if (first > last) return;
    T_SeObj* const begin = li.objs;
    T_SeObj* const end = li.objs + kListRows;
    // Cutting rows 3..5 moves rows 6..kListRows up to row 3; move returns where the moved rows
    // end, and the three rows from there on are reset.
    T_SeObj* const rest = std::move(begin + last, end, begin + first - 1);
    std::fill(rest, end, EmptySeObj());
}

int PasteRows(T_SeLi& li, int at, const std::vector<T_SeObj>& rows) {
    if (at < 1 || at > kListRows) return 0;
    // Rows beyond the end of the list are dropped: pasting 5 rows at row kListRows - 1 pastes only
    // 2.
    const int count = std::min(static_cast<int>(rows.size()), kListRows - at + 1);
    if (count == 0) return 0;
    T_SeObj* const pos = li.objs + at - 1;
    // Rows from at onward move down by count, and the last count rows of the list are lost.
    std::move_backward(pos, li.objs + kListRows - count, li.objs + kListRows);
    std::copy_n(rows.begin(), count, pos);
    // Returns how many rows went in, which may be fewer than were given.
    return count;
}

}  // namespace vt8
