/*
 * Checks the row clipboard of a 400-row send list. Copied rows become semicolon-separated field
 * lines, each ended by CR LF, and parsing that text back skips lines that are not rows. Cutting
 * moves the following rows up and empties as many rows at the end. Pasting inserts before a row,
 * pushes later rows down and drops whatever no longer fits, then returns how many rows went in.
 */
#include <gtest/gtest.h>

#include "core/send/list_clipboard.h"
#include "core/send/send_defaults.h"
#include "core/send/send_objects.h"
#include "send/send_fixtures.h"

namespace vt8 {

namespace {

using testing::MakeProgram;
using testing::Row;

// Rows 1..n carry their own number as telegram number.
T_SeLi Numbered(int n) {
    // Every row is emptied first, so rows past n read as empty.
    T_SeLi li{};
    for (T_SeObj& o : li.objs) o = EmptySeObj();
    for (int r = 1; r <= n; ++r) li.objs[r - 1] = Row(1, 12, r);
    return li;
}

// The range is 1-based and inclusive, and an empty row reads as 0.
std::vector<int> Numbers(const T_SeLi& li, int from, int to) {
    std::vector<int> v;
    for (int r = from; r <= to; ++r) v.push_back(IsEmptyRow(li.objs[r - 1]) ? 0 : li.objs[r - 1].tnr);
    return v;
}

}  // namespace

// Rows 2 to 3 give two lines, and the row number appears in the fifth field.
TEST(ListClipboard, CopiedRowsAreRowLinesEndedByCrLf) {
    auto p = MakeProgram();
    const T_SeLi li = Numbered(3);
    const std::string text = RowsClipboardText(p->av, li, 2, 3);
    EXPECT_EQ(text, "1;12;2;0;2;5;0;250;62;0;5;0;0;0;0;\r\n1;12;2;0;3;5;0;250;62;0;5;0;0;0;0;\r\n");
    const std::vector<T_SeObj> rows = ClipboardRows(p->av, 0, text);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[1].tnr, 3);
}

// Cutting rows 3 to 5 removes three rows, so row 400 moves to 397 and rows 398 to 400 are left
// empty.
TEST(ListClipboard, CuttingClosesTheGapAndEmptiesTheEnd) {
    T_SeLi li = Numbered(10);
    li.objs[399] = Row(1, 1, 400);
    CutRows(li, 3, 5);
    EXPECT_EQ(Numbers(li, 1, 8), (std::vector<int>{1, 2, 6, 7, 8, 9, 10, 0}));
    EXPECT_EQ(li.objs[396].tnr, 400);
    EXPECT_EQ(Numbers(li, 398, 400), (std::vector<int>{0, 0, 0}));
}

// Pasting at row 399 of a full list fits two of the three rows and pushes the old rows 399 and 400
// off the end. Row 401 or an empty paste inserts nothing.
TEST(ListClipboard, PastingInsertsAndStopsAfterRow400) {
    auto p = MakeProgram();
    const std::string three = "1;12;2;0;901;5;0;0;0;0;0;0;0;0;0;\r\nnot a row\r\n1;12;2;0;902;5;0;0;0;0;0;0;0;0;0;\r\n";
    const std::vector<T_SeObj> rows = ClipboardRows(p->av, 0, three);
    ASSERT_EQ(rows.size(), 2u);  // the middle line is skipped

    T_SeLi li = Numbered(5);
    EXPECT_EQ(PasteRows(li, 2, rows), 2);
    EXPECT_EQ(Numbers(li, 1, 8), (std::vector<int>{1, 901, 902, 2, 3, 4, 5, 0}));

    T_SeLi full = Numbered(400);
    const std::vector<T_SeObj> many = {Row(1, 1, 901), Row(1, 1, 902), Row(1, 1, 903)};
    EXPECT_EQ(PasteRows(full, 399, many), 2);
    EXPECT_EQ(Numbers(full, 397, 400), (std::vector<int>{397, 398, 901, 902}));
    EXPECT_EQ(PasteRows(full, 401, many), 0);
    EXPECT_EQ(PasteRows(full, 1, {}), 0);
}

}  // namespace vt8
