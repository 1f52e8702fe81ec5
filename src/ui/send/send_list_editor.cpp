/*
 * The send list editor: the shared send header plus rows per step, station and pause, over a table
 * of kListRows rows. SendListModel shows work_, a working copy of one T_SeLi slot. The constructor
 * resets the slot, copies it into work_, and hooks listProgress so that, while the list is sent,
 * the row reached becomes the table's current row. Edits reach work_ through the model and the
 * header fields. store writes the header back and passes work_ to StoreListFromEditor, and changed
 * compares work_ with the slot. Rows are 1-based in work_ and in the row helpers but 0-based in
 * the model, hence the +1 and -1 throughout.
 */
#include "ui/send/send_list_editor.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScrollBar>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

#include "core/app/help_contexts.h"
#include "core/app/send_commands.h"
#include "core/app/send_editing.h"
#include "core/send/list_clipboard.h"
#include "core/send/send_control.h"
#include "core/send/send_field_rules.h"
#include "core/send/send_lines.h"
#include "core/send/send_objects.h"
#include "ui/common/catalogue_controls.h"
#include "ui/common/qt_text.h"
#include "ui/send/send_editor_support.h"
#include "ui/send/send_list_model.h"
#include "ui/send/type_picker.h"

namespace vt8::ui {

namespace {

constexpr int kTextCaption = 1187;
constexpr int kTextCut = 1159;
constexpr int kTextCopy = 1160;
constexpr int kTextPaste = 1161;
constexpr int kTextSends = 832;
constexpr int kTextRowsPerStep = 851;
constexpr int kTextPause = 853;
constexpr int kTextStation = 208;
constexpr int kTextTriggerByteHint = 172;
constexpr int kTextInfoHint = 176;
constexpr int kTextFirstType = 50;
// Pixel widths of the seven columns; the last one also stretches.
constexpr int kColumnWidths[SendListModel::kColumns] = {32, 32, 44, 28, 28, 42, 258};
// Column 0 shows text 0 twice (nothing); column 6 the row type's name with text 176.
constexpr int kColumnHints[SendListModel::kColumns] = {0, kGeneralHint, 175, 159, 156, 174, 0};
constexpr int kRowHeight = 24;
constexpr int kPickerDrop = 10;
constexpr int kStartHeight = 560;
// A list editor's progress messages go to the one open editor: any non-zero
// value says that they are wanted.
constexpr uint32_t kProgressWanted = 1;

}  // namespace

SendListEditor::SendListEditor(QWidget* mainWindow, Program& p, int slot)
    : SendEditorBase(mainWindow, p, slot, 2, {kTextCaption, 1377, 1378, 1383, kTextSends}) {
    T_SeLi& s = p_.seLi.li[slot_ - 1];
    Reset(p_.av, s);
    work_ = s;
    // The copy asks for no progress messages until sendNow sets hwnd.
    work_.def.hwnd = 0;
    build();
    showListHeader();
    restoreFocus(work_.def.ilo);
    // Progress reports for other slots are ignored.
    p_.window.listProgress = [this](int n) {
        if (n == slot_) progress();
    };
}

SendListEditor::~SendListEditor() {
    // The hook captures this, and the slot's hwnd may still ask for progress, so both are cleared
    // when the editor goes.
    p_.window.listProgress = nullptr;
    p_.seLi.li[slot_ - 1].def.hwnd = 0;
}

QSize SendListEditor::sizeHint() const { return {kMaxWidth, kStartHeight}; }

void SendListEditor::build() {
    const TextList& t = p_.av.TxtList;
    setSizeGripEnabled(true);
    setMinimumSize(kMinWidth, kMinHeight);
    setMaximumWidth(kMaxWidth);

    auto* head = new QGridLayout;
    body()->addLayout(head);
    // r is the sender's row. Rows per step fills its right half, then station and pause take the
    // next row.
    int r = addHeader(head, kRuleListMinute);
    SetHint(sfAnstByte_, kTextTriggerByteHint);
    sfAnzO_ = ruleField(kRuleRowsPerStep);
    head->addWidget(fieldLabel(sfAnzO_, kTextRowsPerStep), r, 2);
    head->addWidget(sfAnzO_, r++, 3);
    auto* lblStNr = new QLabel;
    SetLabelText(lblStNr, t, kTextStation);
    lblStNr->setBuddy(cbStNr_);
    head->addWidget(lblStNr, r, 0);
    head->addWidget(cbStNr_, r, 1);
    head->addWidget(fieldLabel(sfWZt_, kTextPause), r, 2);
    head->addWidget(sfWZt_, r++, 3);

    model_ = new SendListModel(p_, work_, this);
    table_ = new SendListTable(model_);
    table_->verticalHeader()->hide();
    table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    table_->verticalHeader()->setDefaultSectionSize(kRowHeight);
    table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    for (int c = 0; c < SendListModel::kColumns; ++c) table_->setColumnWidth(c, kColumnWidths[c]);
    table_->horizontalHeader()->setStretchLastSection(true);
    table_->setSelectionBehavior(QAbstractItemView::SelectRows);
    table_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    table_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                            QAbstractItemView::AnyKeyPressed);
    // The view itself does not move between cells on Tab.
    table_->setTabKeyNavigation(false);
    table_->setContextMenuPolicy(Qt::CustomContextMenu);
    body()->addWidget(table_, 1);
    // The hint bar follows the current cell.
    connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { showCellHint(); });
    connect(table_, &SendListTable::cellRefused, this, [this](const QString& error) { hintBar()->showMessage(error); });
    connect(table_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // A right-click in the type column opens the picker for that one row. The selection is
        // cleared so that pickType does not refuse. Anywhere else the edit menu opens.
        if (table_->indexAt(at).column() == kColumnType) {
            table_->setCurrentIndex(table_->indexAt(at));
            table_->clearSelection();
            pickType();
        } else {
            editMenu_->popup(table_->viewport()->mapToGlobal(at));
        }
    });

    addButtons(kHelpSendList);

    editMenu_ = new QMenu(this);
    QAction* cut = editMenu_->addAction(QTxt(t, kTextCut), this, &SendListEditor::cutRows);
    QAction* copy = editMenu_->addAction(QTxt(t, kTextCopy), this, &SendListEditor::copyRows);
    QAction* paste = editMenu_->addAction(QTxt(t, kTextPaste), this, &SendListEditor::pasteRows);
    cut->setShortcut(QKeySequence::Cut);
    copy->setShortcut(QKeySequence::Copy);
    paste->setShortcut(QKeySequence::Paste);
    for (QAction* a : {cut, copy, paste}) {
        // These shortcuts act only while the table or one of its children has focus, so Ctrl+C in
        // a header field still copies that field's text.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        table_->addAction(a);
    }
    // Enabled states are checked each time the menu opens. Cut and copy need a selection; paste
    // needs clipboard text that parses into at least one row.
    connect(editMenu_, &QMenu::aboutToShow, this, [this, cut, copy, paste] {
        int first = 0;
        int last = 0;
        const bool rows = selectedRun(first, last);
        cut->setEnabled(rows);
        copy->setEnabled(rows);
        const QString text = QGuiApplication::clipboard()->text();
        paste->setEnabled(!text.isEmpty() && !ClipboardRows(p_.av, p_.ap.ueb17, S(text)).empty());
    });

    auto* picker = new QShortcut(QKeySequence(Qt::Key_F12), this);
    connect(picker, &QShortcut::activated, this, &SendListEditor::pickType);
    // A new sender changes the channel, so the station list is refilled at once. An invalid entry
    // leaves the list as it is.
    connect(sfSend_, &QLineEdit::editingFinished, this, [this] {
        const EntryCheck c = CheckEntry(p_.av, kRuleSender, S(sfSend_->text()));
        if (!c.ok) return;
        // Stored doubled, like storeHeader does.
        work_.def.send = 2 * c.value;
        fillStations(work_.def);
    });
    watchControls();
    table_->viewport()->installEventFilter(this);
}

void SendListEditor::showListHeader() {
    showHeader(work_.def);
    setValue(sfAnzO_, kRuleRowsPerStep, work_.def.anzO);
}

void SendListEditor::storeListHeader() {
    T_SeDef& d = work_.def;
    storeHeader(d);
    // The current cell is stored with a 1-based row, so the next opening starts there.
    const QModelIndex at = table_->currentIndex();
    if (at.isValid()) {
        work_.aktZeile = at.row() + 1;
        work_.aktSpalte = at.column();
    }
    d.anzO = value(sfAnzO_, kRuleRowsPerStep, d.anzO);
}

// commitEdit runs first, so a cell still being edited is checked too. If it fails, entriesValid is
// not called.
bool SendListEditor::valid() { return table_->commitEdit() && entriesValid(); }

void SendListEditor::store() {
    storeListHeader();
    StoreListFromEditor(p_, slot_, work_);
    SendCaptionsChanged(p_);
}

bool SendListEditor::changed() {
    // The cell being edited and the header are taken into work_ before the comparison.
    table_->commitEdit();
    storeListHeader();
    return ListDiffers(p_.seLi.li[slot_ - 1], work_);
}

void SendListEditor::sendNow() {
    if (!valid()) return;
    // Asks for progress messages, which arrive through listProgress.
    work_.def.hwnd = kProgressWanted;
    store();
    // Sending starts at the current row, clamped to 1..kListRows.
    p_.seLi.li[slot_ - 1].objNr = std::clamp(work_.aktZeile, 1, kListRows);
    StartSendList(p_, slot_);
    restoreFocus(work_.def.ilo);
}

bool SendListEditor::selectedRun(int& first, int& last) const {
    QList<int> rows;
    for (const QModelIndex& i : table_->selectionModel()->selectedRows()) rows.push_back(i.row() + 1);
    if (rows.isEmpty()) return false;
    std::sort(rows.begin(), rows.end());
    first = last = rows.front();
    for (int row : rows) {
        // Only the first contiguous run counts: selected rows 3, 4, 5 and 9 give 3..5.
        if (row > last + 1) break;
        last = row;
    }
    return true;
}

void SendListEditor::copyRows() {
    int first = 0;
    int last = 0;
    if (!selectedRun(first, last)) return;
    QGuiApplication::clipboard()->setText(Q(RowsClipboardText(p_.av, work_, first, last)));
}

void SendListEditor::cutRows() {
    int first = 0;
    int last = 0;
    if (!selectedRun(first, last)) return;
    QGuiApplication::clipboard()->setText(Q(RowsClipboardText(p_.av, work_, first, last)));
    CutRows(work_, first, last);
    // Every row from first down is refreshed, since later rows may have moved.
    model_->rowsChanged(first, kListRows);
    table_->clearSelection();
    setActiveCell(first, 1);
}

void SendListEditor::pasteRows() {
    const QModelIndex at = table_->currentIndex();
    // With no current cell, the paste goes to row 1.
    const int row = at.isValid() ? at.row() + 1 : 1;
    const std::vector<T_SeObj> rows = ClipboardRows(p_.av, p_.ap.ueb17, S(QGuiApplication::clipboard()->text()));
    // The table is repainted only when something was pasted.
    if (PasteRows(work_, row, rows) > 0) model_->rowsChanged(row, kListRows);
}

void SendListEditor::progress() {
    const bool repaint = ListProgressStep(p_, slot_, work_);
    if (repaint) model_->rowsChanged(1, kListRows);
    // The row to be sent next is the selected one.
    const QModelIndex i = model_->index(std::clamp(work_.aktZeile, 1, kListRows) - 1,
                                        std::clamp<int>(work_.aktSpalte, 1, kColumnInfo));
    // The whole row is selected, replacing any earlier selection.
    table_->selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    table_->scrollTo(i);
}

void SendListEditor::setActiveCell(int row, int column) {
    // The column is clamped to 1..kColumnInfo, so column 0 never becomes current. NoUpdate moves
    // the current cell without touching the selection.
    const QModelIndex i = model_->index(std::clamp(row, 1, kListRows) - 1, std::clamp<int>(column, 1, kColumnInfo));
    table_->selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    table_->scrollTo(i);
}

void SendListEditor::showCellHint() {
    // Hints are shown only while the table has focus, so the header fields' hints are not
    // overwritten.
    if (!table_->hasFocus()) return;
    const QModelIndex at = table_->currentIndex();
    if (!at.isValid()) return;
    const int c = at.column();
    QString hint;
    // In the info column, the hint is the row type's name (text 50 + type) followed by text 176.
    if (c == kColumnInfo)
        hint = QTxt(p_.av.TxtList, kTextFirstType + work_.objs[at.row()].typ).trimmed() +
               QTxt(p_.av.TxtList, kTextInfoHint);
    else if (kColumnHints[c] > 0)
        hint = QTxt(p_.av.TxtList, kColumnHints[c]);
    hintBar()->showMessage(hint);
}

QPoint SendListEditor::typePickerPlace() const {
    const QPoint column = table_->viewport()->mapToGlobal(QPoint(table_->columnViewportPosition(kColumnType), 0));
    // The picker opens at the type column's left edge, kPickerDrop pixels below the window's top.
    return {column.x(), frameGeometry().top() + kPickerDrop};
}

void SendListEditor::pickType() {
    const QModelIndex at = table_->currentIndex();
    int first = 0;
    int last = 0;
    // A selection beyond the current row blocks the picker. One selected row that is the current
    // one is allowed: first = last = 4 with current model row 3.
    const bool rows = selectedRun(first, last) && !(first == last && first == at.row() + 1);
    if (rows || !at.isValid() || at.column() != kColumnType) return;
    // Any cell edit in progress is discarded before the picker opens.
    table_->dropEdit();
    const QPoint place = typePickerPlace();
    T_SeObj& o = work_.objs[at.row()];
    if (const std::optional<int> t = PickType(this, p_.av.TxtList, place.x(), place.y(), o.typ)) {
        // A picked type brings its defaults; cancelling the picker leaves the row as it was.
        ApplyTypeDefaults(p_.av.TxtList, o, *t);
        model_->rowsChanged(at.row() + 1, at.row() + 1);
    }
}

bool SendListEditor::loadFile(const QString& file) {
    // The file is read into a copy, so a failed read leaves work_ untouched.
    T_SeLi loaded = work_;
    if (!ReadListFile(p_.av, p_.ap.ueb17, S(file), loaded)) return false;
    work_ = loaded;
    showListHeader();
    p_.av.setelisav = true;
    model_->rowsChanged(1, kListRows);
    setActiveCell(1, 1);
    return true;
}

bool SendListEditor::saveFile(const QString& file) {
    if (!valid()) return false;
    // Saving also stores the editor into the slot first.
    store();
    return WriteListFile(p_.av, S(file), work_);
}

void SendListEditor::showEvent(QShowEvent* event) {
    SendEditorBase::showEvent(event);
    // Only the first show positions the table; later shows keep where it is.
    if (!firstShow_) return;
    firstShow_ = false;
    // First show: the active cell where the editor was left, its row on top.
    const int row = std::clamp(work_.aktZeile, 1, kListRows);
    setActiveCell(row, work_.aktSpalte);
    table_->verticalScrollBar()->setValue(row - 1);
}

bool SendListEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const bool onward = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter ||
                            k->key() == Qt::Key_Right;
        const QModelIndex at = table_->currentIndex();
        if (onward && k->modifiers() == Qt::NoModifier && at.isValid()) {
            // Tab and Enter move right like the arrow; the last column goes on in the next row.
            if (at.column() < kColumnInfo)
                setActiveCell(at.row() + 1, at.column() + 1);
            else if (at.row() + 1 < kListRows)
                setActiveCell(at.row() + 2, 1);
            // The key is consumed even in the last cell of the last row, so the view never acts on
            // it.
            return true;
        }
    }
    // The base filter runs first, and the hint is shown after it.
    const bool done = SendEditorBase::eventFilter(watched, event);
    // The table's hint is its active column's: after the general hint of the control.
    if (watched == table_ && event->type() == QEvent::FocusIn) showCellHint();
    return done;
}

}  // namespace vt8::ui
