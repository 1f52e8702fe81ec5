/*
 * Exercises the send-list editor through its table: cutting, copying and pasting rows by the
 * clipboard, checking each cell as it is entered, the hint bar that follows the active column, the
 * cursor moved by list-progress messages, the window's size limits and the type picker. The
 * fixture seeds rows of list 1 in the program before Open, and the tests then read the rows back
 * through e->work(), the editor's own rows, rather than from the program. Row arguments of the
 * helpers are 1-based and turned into 0-based model indexes inside them.
 */
#include <QApplication>
#include <QClipboard>
#include <QHeaderView>
#include <QLineEdit>
#include <QListWidget>
#include <QTest>

#include "core/app/host_dispatch.h"
#include "core/send/send_field_rules.h"
#include "core/send/send_lines.h"
#include "core/send/send_objects.h"
#include "core/send/send_text_rules.h"
#include "ui/common/qt_text.h"
#include "ui/send/send_editor_commands.h"
#include "ui/send/send_list_editor.h"
#include "ui/send/send_list_model.h"
#include "ui/send/type_picker.h"
#include "ui/send/send_editors_fixture.h"

namespace vt8::test {
namespace {

class ListEditor : public SendEditorTest {
protected:
    // Rows 1..n of list 1 active, their number as telegram number.
    void Fill(int n) {
        for (int r = 1; r <= n; ++r) {
            // Row r lives at index r - 1, so Fill(10) fills objs[0] to objs[9].
            T_SeObj& o = p->seLi.li[0].objs[r - 1];
            // Type 12's defaults come first, then the active flag and telegram number are set, so
            // each seeded row is active and tells itself apart by its number.
            ApplyTypeDefaults(p->av.TxtList, o, 12);
            o.akt = 1;
            o.tnr = static_cast<uint16_t>(r);
        }
    }
    // Slot 1 is list index 0, the list Fill writes into.
    ui::SendListEditor* Open() { return ui::EditSendListCommand(mainWindow.get(), *p, 1); }
    void SelectRows(ui::SendListEditor* e, int first, int last) {
        QAbstractItemModel* m = e->table()->model();
        // Rows first..last are selected across columns 0 to 6; SelectRows(e, 3, 5) selects model
        // rows 2 to 4.
        e->table()->selectionModel()->select(QItemSelection(m->index(first - 1, 0), m->index(last - 1, 6)),
                                             QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    }
    void SetActive(ui::SendListEditor* e, int row) {
        // The current index goes to column 1 of the row and the selection is cleared, so no
        // selected rows remain beside the current one.
        e->table()->setCurrentIndex(e->table()->model()->index(row - 1, 1));
        e->table()->clearSelection();
    }
    static void Activate(QWidget* w) {
        w->show();
        QApplication::setActiveWindow(w);
        QApplication::processEvents();
    }
    static void Key(Qt::Key k) {
        QTest::keyClick(QApplication::focusWidget(), k);
        QApplication::processEvents();
    }
    int Tnr(ui::SendListEditor* e, int row) {
        const T_SeObj& o = e->work().objs[row - 1];
        // Empty rows read as 0, which lets the expected vectors mark a free row with 0.
        return IsEmptyRow(o) ? 0 : o.tnr;
    }
};

TEST_F(ListEditor, CuttingRows3To5ClosesTheGap) {
    Fill(10);
    ui::SendListEditor* e = Open();
    SelectRows(e, 3, 5);
    e->cutRows();
    // Cutting rows 3 to 5 of ten moves rows 6 to 10 up to 3 to 7; row 8 is then free, and so are
    // the last three of the 400 rows.
    const std::vector<int> want = {1, 2, 6, 7, 8, 9, 10, 0};
    for (int r = 1; r <= 8; ++r) EXPECT_EQ(Tnr(e, r), want[r - 1]) << r;
    for (int r = 398; r <= 400; ++r) EXPECT_TRUE(IsEmptyRow(e->work().objs[r - 1]));
    // After the cut, the cursor stands on model row 2 (row 3, the first row that was cut) in
    // column 1.
    EXPECT_EQ(e->table()->currentIndex().row(), 2);
    EXPECT_EQ(e->table()->currentIndex().column(), 1);
    // One CRLF-ended line per cut row, three in all.
    EXPECT_EQ(QApplication::clipboard()->text().count("\r\n"), 3);
}

TEST_F(ListEditor, PastingAtRow399TakesTwoRows) {
    Fill(3);
    ui::SendListEditor* e = Open();
    SelectRows(e, 1, 3);
    e->copyRows();
    SetActive(e, 399);
    e->pasteRows();
    // Three rows are pasted at 399, but only 399 and 400 exist, so the third copied row is
    // dropped; copying left row 1 in place.
    EXPECT_EQ(Tnr(e, 399), 1);
    EXPECT_EQ(Tnr(e, 400), 2);
    EXPECT_EQ(Tnr(e, 1), 1);
}

TEST_F(ListEditor, PastedLinesInsertAndAnExportLineBecomesARow) {
    Fill(2);
    ui::SendListEditor* e = Open();
    const std::string row = RowLine(p->av, p->seLi.li[0].objs[0]);
    // An export line of the log: data kind in field 10, Tfk 12, Sys 13,
    // length code 14, telegram number 15, bytes from 16.
    std::string exported;
    // Seventeen fields: "1" in field 10, "3" in field 12, "0" in fields 13 and 14, telegram number
    // 77 in field 15, and bytes 18 and 52 from field 16.
    const char* fields[] = {"1", "E1", "x", "x", "x", "x", "x", "x", "x", "1", "x", "3", "0", "0", "77", "18", "52"};
    for (const char* f : fields) exported += std::string(f) + ";";
    // The row the export line should become, read by the same parser, so its type can be compared
    // after the paste.
    const std::optional<T_SeObj> want = ReadRowLine(p->av, p->ap.ueb17, exported);
    ASSERT_TRUE(want.has_value());
    // Three clipboard lines: a row line, a line that is no row, and the export line. The middle
    // one is skipped, so two rows are inserted at row 2.
    QApplication::clipboard()->setText(ui::Q(row + "\r\nno row at all\r\n" + exported + "\r\n"));
    SetActive(e, 2);
    e->pasteRows();
    EXPECT_EQ(Tnr(e, 2), 1);
    EXPECT_EQ(Tnr(e, 3), 77);
    EXPECT_EQ(e->work().objs[2].akt, 1);
    EXPECT_EQ(e->work().objs[2].b[0], 18);
    EXPECT_EQ(e->work().objs[2].typ, want->typ);
    EXPECT_EQ(Tnr(e, 4), 2);  // the row that stood at 2 moved behind the pasted ones
}

TEST_F(ListEditor, CellsTakeOnlyValidValues) {
    Fill(1);
    ui::SendListEditor* e = Open();
    QAbstractItemModel* m = e->table()->model();
    // Column 2 is the type column: 77 is refused, 3 is accepted.
    EXPECT_FALSE(m->setData(m->index(0, 2), "77", Qt::EditRole));
    ASSERT_TRUE(m->setData(m->index(0, 2), "3", Qt::EditRole));
    T_SeObj defaults = e->work().objs[0];
    ApplyTypeDefaults(p->av.TxtList, defaults, 3);
    // Taking type 3 gives the row exactly type 3's defaults over its old contents, byte for byte.
    EXPECT_EQ(std::memcmp(&defaults, &e->work().objs[0], sizeof defaults), 0);
    // Column 5 holds the telegram number; 1023 is the largest it takes.
    EXPECT_FALSE(m->setData(m->index(0, 5), "1024", Qt::EditRole));
    EXPECT_TRUE(m->setData(m->index(0, 5), "1023", Qt::EditRole));
    EXPECT_EQ(e->work().objs[0].tnr, 1023);
    // Column 6 refuses an empty entry and shows the row's info part text.
    EXPECT_FALSE(m->setData(m->index(0, 6), "", Qt::EditRole));
    EXPECT_EQ(m->data(m->index(0, 6), Qt::DisplayRole).toString().toStdString(), InfoPartText(e->work().objs[0]));
}

TEST_F(ListEditor, ARefusedCellSaysWhyKeepsItsEditorAndOkWaits) {
    Fill(1);
    const T_SeObj before = p->seLi.li[0].objs[0];
    ui::SendListEditor* e = Open();
    Activate(e);
    ui::SendListTable* t = e->table();
    t->setFocus();
    t->setCurrentIndex(t->model()->index(0, kColumnType));
    // The first key opens the cell's line editor with "7" in it; the next keyClicks makes it "77".
    Key(Qt::Key_7);  // typing starts the cell's editor
    QLineEdit* cell = t->cellEditor();
    ASSERT_NE(cell, nullptr);
    QTest::keyClicks(cell, "7");
    EXPECT_EQ(cell->text(), "77");
    // Tab on a refused entry keeps both the editor and the focus; the hint bar shows the same
    // error CheckListCell gives for "77", and the row stays as before.
    Key(Qt::Key_Tab);
    ASSERT_EQ(t->cellEditor(), cell) << "the editor stays";
    EXPECT_EQ(QApplication::focusWidget(), cell);
    const std::string error = CheckListCell(p->av.TxtList, kColumnType, "77", before).error;
    EXPECT_FALSE(error.empty());
    EXPECT_EQ(ui::S(e->hintBar()->currentMessage()), error);
    EXPECT_EQ(std::memcmp(&e->work().objs[0], &before, sizeof before), 0);
    // Storing is refused while a cell holds a bad entry, and the window stays open with the focus
    // still in the cell.
    EXPECT_FALSE(e->storeAndClose());
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), cell);
    Key(Qt::Key_Escape);  // drops the entry, not the editor window
    EXPECT_TRUE(e->isVisible());
    EXPECT_EQ(e->work().objs[0].typ, before.typ);

    t->setCurrentIndex(t->model()->index(0, kColumnSys));
    Key(Qt::Key_9);
    // Return also checks the entry: "9" in the Sys column is refused. Backspace and "5" then give
    // an entry that is stored.
    Key(Qt::Key_Return);
    EXPECT_EQ(ui::S(e->hintBar()->currentMessage()), CheckListCell(p->av.TxtList, kColumnSys, "9", before).error);
    QTest::keyClick(t->cellEditor(), Qt::Key_Backspace);
    QTest::keyClicks(t->cellEditor(), "5");
    Key(Qt::Key_Return);
    EXPECT_EQ(e->work().objs[0].sys, 5);
    EXPECT_TRUE(e->storeAndClose());
}

TEST_F(ListEditor, TheStatusLineFollowsTheActiveColumn) {
    Fill(1);
    ui::SendListEditor* e = Open();
    Activate(e);
    ui::SendListTable* t = e->table();
    t->setCurrentIndex(t->model()->index(0, kColumnActive));
    t->setFocus();
    QApplication::processEvents();
    // The Act column shows its own hint text, and Right moves on to the next column's text.
    EXPECT_EQ(ui::S(e->hintBar()->currentMessage()), Txt(p->av.TxtList, 502)) << "the Act column";
    Key(Qt::Key_Right);
    EXPECT_EQ(ui::S(e->hintBar()->currentMessage()), Txt(p->av.TxtList, 175));
    // Leaving the table for a field and coming back must show the column's text again, not the
    // field's.
    e->field("sfMin")->setFocus();
    t->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(ui::S(e->hintBar()->currentMessage()), Txt(p->av.TxtList, 175)) << "entering the table again";
    e->close();
}

TEST_F(ListEditor, ProgressMovesTheCursorPastTheSentRows) {
    // Rows 1, 3, 4 and 6 are active, so row 6 is the last active row, as letzteAkt confirms after
    // sendNow.
    for (int r : {1, 3, 4, 6}) {
        p->seLi.li[0].objs[r - 1].akt = 1;
        p->seLi.li[0].objs[r - 1].typ = 12;
    }
    p->seLi.li[0].def.anzO = 2;
    p->seLi.li[0].aktZeile = 1;
    p->seLi.li[0].aktSpalte = 5;
    p->einst.online = false;
    ui::SendListEditor* e = Open();
    e->sendNow();  // counts the slot, asks for progress; offline, so not started
    EXPECT_NE(p->seLi.li[0].def.hwnd, 0u);
    EXPECT_EQ(p->seLi.li[0].letzteAkt, 6);
    DispatchHostMessage(*p, HostMessage::ListProgress, 1, 1);
    // The first progress message for list 1 puts the cursor on model row 3 and keeps column 5; the
    // second brings it back to row 0.
    EXPECT_EQ(e->table()->currentIndex().row(), 3);
    EXPECT_EQ(e->table()->currentIndex().column(), 5);
    const QModelIndexList selected = e->table()->selectionModel()->selectedRows();
    ASSERT_EQ(selected.size(), 1) << "the selection follows the row sent";
    EXPECT_EQ(selected[0].row(), 3);
    DispatchHostMessage(*p, HostMessage::ListProgress, 1, 1);
    EXPECT_EQ(e->table()->currentIndex().row(), 0);
    DispatchHostMessage(*p, HostMessage::ListProgress, 2, 1);  // another list: no move
    EXPECT_EQ(e->table()->currentIndex().row(), 0);

    e->storeAndClose();
    QApplication::processEvents();
    // Closing ends the progress display and clears the list's window handle.
    EXPECT_FALSE(p->window.listProgress);
    EXPECT_EQ(p->seLi.li[0].def.hwnd, 0u);
}

TEST_F(ListEditor, WidthStaysWithinItsLimits) {
    ui::SendListEditor* e = Open();
    // A resize beyond the limits is clamped: 1000 wide stays within kMaxWidth, and 100 high keeps
    // at least kMinHeight.
    e->resize(1000, 100);
    EXPECT_LE(e->width(), ui::SendListEditor::kMaxWidth);
    EXPECT_GE(e->height(), ui::SendListEditor::kMinHeight);
    e->resize(100, 300);
    EXPECT_GE(e->width(), ui::SendListEditor::kMinWidth);
}

TEST_F(ListEditor, PickerStandsLeftOfTheTypeColumnAndEscCancels) {
    // TypePickerLeft gives 0 for 200 and 160 for 500; the picker built with 500 below then stands
    // at x 160.
    EXPECT_EQ(ui::TypePickerLeft(200), 0);
    EXPECT_EQ(ui::TypePickerLeft(500), 160);

    ui::SendListEditor* e = Open();
    const QPoint place = e->typePickerPlace();
    const QHeaderView* h = e->table()->horizontalHeader();
    // The picker's place is the left edge of header section 2 in screen coordinates, 10 pixels
    // below the editor frame's top.
    EXPECT_EQ(place.x(), h->mapToGlobal(QPoint(h->sectionViewportPosition(2), 0)).x());
    EXPECT_EQ(place.y(), e->frameGeometry().top() + 10);

    // Built with a parent, texts, reference x 500, top 70 and current type 12: 77 entries with row
    // 12 current.
    ui::TypePicker picker(e, p->av.TxtList, 500, 70, 12);
    EXPECT_EQ(picker.list()->count(), 77);
    EXPECT_EQ(picker.list()->currentRow(), 12);
    picker.show();
    EXPECT_GE(picker.list()->viewport()->height(), 20 * picker.list()->sizeHintForRow(0)) << "20 rows at least";
    EXPECT_EQ(picker.frameGeometry().left(), 160);
    EXPECT_EQ(picker.frameGeometry().top(), 70);
    // Escape rejects and hides the picker; Return accepts it, and chosen() gives the current row,
    // here 20.
    QTest::keyClick(picker.list(), Qt::Key_Escape);
    EXPECT_EQ(picker.result(), QDialog::Rejected);
    EXPECT_FALSE(picker.isVisible());

    ui::TypePicker chosen(e, p->av.TxtList, 500, 70, 12);
    chosen.show();
    chosen.list()->setCurrentRow(20);
    QTest::keyClick(chosen.list(), Qt::Key_Return);
    EXPECT_EQ(chosen.result(), QDialog::Accepted);
    EXPECT_EQ(chosen.chosen(), 20);
}

}  // namespace
}  // namespace vt8::test
