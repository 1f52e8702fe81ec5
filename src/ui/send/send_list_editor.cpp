#include "ui/send/send_list_editor.h"

#include <QApplication>
#include <QClipboard>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QShortcut>
#include <QStatusBar>
#include <algorithm>

#include "core/app/send_commands.h"
#include "core/send/list_clipboard.h"
#include "core/send/send_control.h"
#include "core/app/send_editing.h"
#include "core/send/send_lines.h"
#include "core/send/send_objects.h"
#include "ui/common/catalogue_controls.h"
#include "ui/common/qt_text.h"
#include "ui/send/send_editor_support.h"
#include "ui/send/send_list_model.h"
#include "ui/send/type_picker.h"
#include "core/app/help_contexts.h"
#include "ui/help/help_window.h"

namespace vt8::ui {

namespace {

constexpr int kHelpContext = kHelpSendList;
constexpr int kTextCaption = 1187;
constexpr int kTextCaptionEnd = 1189;
constexpr int kTextCut = 1159;
constexpr int kTextCopy = 1160;
constexpr int kTextPaste = 1161;
constexpr int kTextQuestionLoseChanges = 1165;
constexpr int kTextLoad = 1377;
constexpr int kTextSave = 1378;
constexpr int kTextFileName = 1383;
constexpr int kTextTriggerByteHint = 172;
constexpr int kTextTriggerByteLabel = 1520;
constexpr int kTextInfoHint = 176;
constexpr int kTextFirstType = 50;
constexpr int kColumnWidths[SendListModel::kColumns] = {32, 32, 44, 28, 28, 42, 258};
constexpr int kColumnHints[SendListModel::kColumns] = {0, kGeneralHint, 175, 159, 156, 174, 0};
constexpr int kRowHeight = 24;
constexpr int kTypeColumn = 2;
constexpr int kLastColumn = 6;
constexpr int kPickerDrop = 10;
// A list editor's progress messages go to the one open editor: any non-zero
// value says that they are wanted.
constexpr uint32_t kProgressWanted = 1;

QLabel* Label(const TextList& t, int n, QLineEdit* e) {
    auto* l = new QLabel;
    SetEntryLabel(l, e, t, n);
    l->setBuddy(e);
    return l;
}

}  // namespace

SendListEditor::SendListEditor(QWidget* mainWindow, Program& p, int slot)
    : FormDialog(mainWindow, p.av.TxtList), p_(p), slot_(slot) {
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    EditorOpened(p_, 2);
    T_SeLi& s = p_.seLi.li[slot_ - 1];
    Reset(p_.av, s);
    work_ = s;
    work_.def.hwnd = 0;
    build();
    showHeader();
    restoreFocus(work_.def.ilo);
    p_.window.listProgress = [this](int n) {
        if (n == slot_) progress();
    };
}

SendListEditor::~SendListEditor() { finish(); }

void SendListEditor::finish() {
    if (finished_) return;
    finished_ = true;
    p_.window.listProgress = nullptr;
    p_.seLi.li[slot_ - 1].def.hwnd = 0;
    EditorClosed(p_);
}

void SendListEditor::build() {
    const TextList& t = p_.av.TxtList;
    setWindowTitle(QTxt(t, kTextCaption) + QString::number(slot_) + QTxt(t, kTextCaptionEnd));
    setSizeGripEnabled(true);
    setMinimumSize(kMinWidth, kMinHeight);
    setMaximumWidth(kMaxWidth);

    auto* head = new QGridLayout;
    sfBez_ = new QLineEdit;
    sfBez_->setMaxLength(kBezMax);
    cbAnst_ = new QComboBox;
    auto* lblAnst = new QLabel;
    FillComboBox(cbAnst_, lblAnst, t, 856);
    sfMin_ = IntField(2, 0, 59);
    sfAnstTNr_ = IntField(4, 0, 1023);
    cbAnstDa_ = new QComboBox;
    auto* lblAnstDa = new QLabel;
    FillComboBox(cbAnstDa_, lblAnstDa, t, 233);
    sfAnstByte_ = ByteField(p_);
    SetHint(sfAnstByte_, kTextTriggerByteHint);
    auto* lblAnstByte = new QLabel(QTxt(t, kTextTriggerByteLabel));
    sfAnzT_ = IntField(7, 0, 100000);
    sfSend_ = IntField(1, 0, 2);
    sfAnzO_ = IntField(5, 0, 1000000);
    sfWZt_ = IntField(11, 0, 1000000);
    cbStNr_ = new QComboBox;
    SetHint(cbStNr_, kGeneralHint);
    auto* lblStNr = new QLabel;
    SetLabelText(lblStNr, t, 208);

    int r = 0;
    head->addWidget(Label(t, 794, sfBez_), r, 0);
    head->addWidget(sfBez_, r++, 1, 1, 3);
    head->addWidget(lblAnst, r, 0);
    head->addWidget(cbAnst_, r, 1);
    head->addWidget(Label(t, 934, sfMin_), r, 2);
    head->addWidget(sfMin_, r++, 3);
    head->addWidget(lblAnstDa, r, 0);
    head->addWidget(cbAnstDa_, r, 1);
    head->addWidget(Label(t, 230, sfAnstTNr_), r, 2);
    head->addWidget(sfAnstTNr_, r++, 3);
    head->addWidget(lblAnstByte, r, 0);
    head->addWidget(sfAnstByte_, r, 1);
    head->addWidget(Label(t, 832, sfAnzT_), r, 2);
    head->addWidget(sfAnzT_, r++, 3);
    head->addWidget(Label(t, 493, sfSend_), r, 0);
    head->addWidget(sfSend_, r, 1);
    head->addWidget(Label(t, 851, sfAnzO_), r, 2);
    head->addWidget(sfAnzO_, r++, 3);
    head->addWidget(lblStNr, r, 0);
    head->addWidget(cbStNr_, r, 1);
    head->addWidget(Label(t, 853, sfWZt_), r, 2);
    head->addWidget(sfWZt_, r++, 3);
    head->setColumnStretch(1, 1);
    body()->addLayout(head);

    model_ = new SendListModel(p_, work_, this);
    table_ = new SendListTable;
    table_->setModel(model_);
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
    table_->setTabKeyNavigation(false);
    table_->setContextMenuPolicy(Qt::CustomContextMenu);
    body()->addWidget(table_, 1);
    connect(table_->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { showCellHint(); });
    connect(table_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        if (table_->indexAt(at).column() == kTypeColumn) {
            table_->setCurrentIndex(table_->indexAt(at));
            table_->clearSelection();
            pickType();
        } else {
            editMenu_->popup(table_->viewport()->mapToGlobal(at));
        }
    });

    auto* buttons = new QHBoxLayout;
    auto* btnSend = new QPushButton;
    btnOK_ = new QPushButton;
    auto* btnAbbr = new QPushButton;
    auto* btnHelp = new QPushButton;
    SetButtonText(btnSend, t, 675);
    SetButtonText(btnOK_, t, 676);
    SetButtonText(btnAbbr, t, 677);
    SetButtonText(btnHelp, t, 678);
    ConnectHelp(this, btnHelp, p_.av, kHelpContext);
    for (QPushButton* b : {btnSend, btnOK_, btnAbbr, btnHelp}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    body()->addLayout(buttons);
    connect(btnSend, &QPushButton::clicked, this, &SendListEditor::sendNow);
    connect(btnOK_, &QPushButton::clicked, this, &SendListEditor::storeAndClose);
    connect(btnAbbr, &QPushButton::clicked, this, [this] {
        closing_ = true;
        close();
    });

    editMenu_ = new QMenu(this);
    QAction* cut = editMenu_->addAction(QTxt(t, kTextCut), this, &SendListEditor::cutRows);
    QAction* copy = editMenu_->addAction(QTxt(t, kTextCopy), this, &SendListEditor::copyRows);
    QAction* paste = editMenu_->addAction(QTxt(t, kTextPaste), this, &SendListEditor::pasteRows);
    cut->setShortcut(QKeySequence::Cut);
    copy->setShortcut(QKeySequence::Copy);
    paste->setShortcut(QKeySequence::Paste);
    for (QAction* a : {cut, copy, paste}) {
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        table_->addAction(a);
    }
    connect(editMenu_, &QMenu::aboutToShow, this, [this, cut, copy, paste] {
        int first = 0;
        int last = 0;
        const bool rows = selectedRun(first, last);
        cut->setEnabled(rows);
        copy->setEnabled(rows);
        const QString text = QGuiApplication::clipboard()->text();
        paste->setEnabled(!text.isEmpty() && !ClipboardRows(p_.av, p_.ap.ueb17, S(text)).empty());
    });

    fileMenu_ = new QMenu(this);
    fileMenu_->addAction(QTxt(t, kTextLoad), this, [this] {
        const QString f = QFileDialog::getOpenFileName(this, QTxt(p_.av.TxtList, kTextLoad),
                                                       ProposedFile(p_, kTextFileName, slot_),
                                                       FileDialogFilter(p_.av.TxtList));
        if (!f.isEmpty()) loadFile(f);
    });
    fileMenu_->addAction(QTxt(t, kTextSave), this, [this] {
        if (!validateAll()) return;
        const QString f = QFileDialog::getSaveFileName(this, QTxt(p_.av.TxtList, kTextSave),
                                                       ProposedFile(p_, kTextFileName, slot_),
                                                       FileDialogFilter(p_.av.TxtList));
        if (!f.isEmpty()) saveFile(f);
    });
    auto* popup = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this);
    connect(popup, &QShortcut::activated, this, [this] { fileMenu_->popup(mapToGlobal(QPoint(4, 4))); });
    auto* picker = new QShortcut(QKeySequence(Qt::Key_F12), this);
    connect(picker, &QShortcut::activated, this, &SendListEditor::pickType);

    connect(sfSend_, &QLineEdit::editingFinished, this, [this] {
        if (const std::optional<int> v = IntValue(sfSend_)) {
            work_.def.send = 2 * *v;
            FillStationList(p_, cbStNr_, work_.def);
        }
    });
    watchControls();
    table_->viewport()->installEventFilter(this);
}

void SendListEditor::showHeader() {
    T_SeDef& d = work_.def;
    sfBez_->setText(DefinitionName(d));
    cbAnst_->setCurrentIndex(std::clamp(d.anst, 0, cbAnst_->count() - 1));
    SetIntValue(sfMin_, d.min);
    SetIntValue(sfAnstTNr_, d.anstTNr);
    cbAnstDa_->setCurrentIndex(std::clamp(d.anstDa, 0, cbAnstDa_->count() - 1));
    SetByteValue(p_, sfAnstByte_, d.anstByte & 255);
    SetIntValue(sfSend_, d.send / 2);
    FillStationList(p_, cbStNr_, d);
    SetIntValue(sfAnzT_, d.anzT);
    SetIntValue(sfAnzO_, d.anzO);
    SetIntValue(sfWZt_, d.wzt);
}

void SendListEditor::storeHeader() {
    T_SeDef& d = work_.def;
    d.ilo = focusIndex();
    const QModelIndex at = table_->currentIndex();
    if (at.isValid()) {
        work_.aktZeile = at.row() + 1;
        work_.aktSpalte = at.column();
    }
    SetDefinitionName(d, sfBez_->text());
    d.anst = cbAnst_->currentIndex();
    d.min = IntValue(sfMin_).value_or(d.min);
    d.anstTNr = IntValue(sfAnstTNr_).value_or(d.anstTNr);
    d.anstDa = cbAnstDa_->currentIndex();
    d.anstByte = ByteValue(p_, sfAnstByte_).value_or(d.anstByte);
    d.send = 2 * IntValue(sfSend_).value_or(d.send / 2);
    d.anzT = IntValue(sfAnzT_).value_or(d.anzT);
    d.anzO = IntValue(sfAnzO_).value_or(d.anzO);
    d.wzt = IntValue(sfWZt_).value_or(d.wzt);
    d.stNr = std::max(cbStNr_->currentIndex(), 0);
}

bool SendListEditor::validateAll() {
    if (!table_->commitEdit()) return false;
    const QList<QLineEdit*> fields = {sfMin_, sfAnstTNr_, sfAnstByte_, sfAnzT_, sfSend_, sfAnzO_, sfWZt_};
    if (QLineEdit* bad = FirstInvalidField(p_, fields)) {
        bad->setFocus();
        return false;
    }
    return true;
}

void SendListEditor::store() {
    storeHeader();
    StoreListFromEditor(p_, slot_, work_);
    if (p_.window.actionCaptions) p_.window.actionCaptions();
}

void SendListEditor::sendNow() {
    if (!validateAll()) return;
    work_.def.hwnd = kProgressWanted;
    store();
    p_.seLi.li[slot_ - 1].objNr = std::clamp(work_.aktZeile, 1, kListRows);
    StartSendList(p_, slot_);
    restoreFocus(work_.def.ilo);
}

bool SendListEditor::storeAndClose() {
    if (!validateAll()) return false;
    work_.def.hwnd = 0;
    store();
    closing_ = true;
    close();
    return true;
}

void SendListEditor::escape() {
    if (mayClose()) {
        closing_ = true;
        close();
    }
}

bool SendListEditor::mayClose() {
    table_->commitEdit();
    storeHeader();
    return !ListDiffers(p_.seLi.li[slot_ - 1], work_) ||
           p_.host->notice(Txt(p_.av.TxtList, kTextQuestionLoseChanges), NoticeSymbol::Question,
                           NoticeButtons::YesNo) == NoticeAnswer::Yes;
}

bool SendListEditor::selectedRun(int& first, int& last) const {
    QList<int> rows;
    for (const QModelIndex& i : table_->selectionModel()->selectedRows()) rows.push_back(i.row() + 1);
    if (rows.isEmpty()) return false;
    std::sort(rows.begin(), rows.end());
    first = last = rows.front();
    for (int row : rows) {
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
    model_->rowsChanged(first, kListRows);
    table_->clearSelection();
    setActiveCell(first, 1);
}

void SendListEditor::pasteRows() {
    const QModelIndex at = table_->currentIndex();
    const int row = at.isValid() ? at.row() + 1 : 1;
    const std::vector<T_SeObj> rows = ClipboardRows(p_.av, p_.ap.ueb17, S(QGuiApplication::clipboard()->text()));
    if (PasteRows(work_, row, rows) > 0) model_->rowsChanged(row, kListRows);
}

void SendListEditor::progress() {
    const bool repaint = ListProgressStep(p_, slot_, work_);
    if (repaint) model_->rowsChanged(1, kListRows);
    setActiveCell(work_.aktZeile, work_.aktSpalte);
}

void SendListEditor::setActiveCell(int row, int column) {
    const QModelIndex i = model_->index(std::clamp(row, 1, kListRows) - 1, std::clamp(column, 1, kLastColumn));
    table_->selectionModel()->setCurrentIndex(i, QItemSelectionModel::NoUpdate);
    table_->scrollTo(i);
}

void SendListEditor::showCellHint() {
    if (!table_->hasFocus()) return;
    const QModelIndex at = table_->currentIndex();
    if (!at.isValid()) return;
    const int c = at.column();
    QString hint;
    if (c == kLastColumn)
        hint = QTxt(p_.av.TxtList, kTextFirstType + work_.objs[at.row()].typ).trimmed() +
               QTxt(p_.av.TxtList, kTextInfoHint);
    else if (kColumnHints[c] > 0)
        hint = QTxt(p_.av.TxtList, kColumnHints[c]);
    hintBar()->showMessage(hint);
}

QPoint SendListEditor::typePickerPlace() const {
    const QPoint column = table_->viewport()->mapToGlobal(QPoint(table_->columnViewportPosition(kTypeColumn), 0));
    return {column.x(), frameGeometry().top() + kPickerDrop};
}

void SendListEditor::pickType() {
    const QModelIndex at = table_->currentIndex();
    int first = 0;
    int last = 0;
    const bool rows = selectedRun(first, last) && !(first == last && first == at.row() + 1);
    if (rows || !at.isValid() || at.column() != kTypeColumn) return;
    table_->dropEdit();
    const QPoint place = typePickerPlace();
    T_SeObj& o = work_.objs[at.row()];
    if (const std::optional<int> t = PickType(this, p_.av.TxtList, place.x(), place.y(), o.typ)) {
        ApplyTypeDefaults(p_.av.TxtList, o, *t);
        model_->rowsChanged(at.row() + 1, at.row() + 1);
    }
}

bool SendListEditor::loadFile(const QString& file) {
    T_SeLi loaded = work_;
    if (!ReadListFile(p_.av, p_.ap.ueb17, S(file), loaded)) return false;
    work_ = loaded;
    showHeader();
    p_.av.setelisav = true;
    model_->rowsChanged(1, kListRows);
    setActiveCell(1, 1);
    return true;
}

bool SendListEditor::saveFile(const QString& file) {
    if (!validateAll()) return false;
    store();
    return WriteListFile(p_.av, S(file), work_);
}

void SendListEditor::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        escape();
        event->accept();
        return;
    }
    FormDialog::keyPressEvent(event);
}

void SendListEditor::closeEvent(QCloseEvent* event) {
    if (!closing_ && !mayClose()) {
        event->ignore();
        return;
    }
    finish();
    FormDialog::closeEvent(event);
}

void SendListEditor::showEvent(QShowEvent* event) {
    FormDialog::showEvent(event);
    if (shown_) return;
    shown_ = true;
    resize(kMaxWidth, std::max(height(), 560));
    PlaceEditor(this, parentWidget());
    // First show: the active cell where the editor was left, its row on top.
    const int row = std::clamp(work_.aktZeile, 1, kListRows);
    setActiveCell(row, work_.aktSpalte);
    table_->verticalScrollBar()->setValue(row - 1);
}

void SendListEditor::contextMenuEvent(QContextMenuEvent* event) {
    fileMenu_->popup(event->globalPos());
    event->accept();
}

bool SendListEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == table_ && event->type() == QEvent::FocusIn) showCellHint();
    if (watched == table_ && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const bool onward = k->key() == Qt::Key_Tab || k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter ||
                            k->key() == Qt::Key_Right;
        const QModelIndex at = table_->currentIndex();
        if (onward && k->modifiers() == Qt::NoModifier && at.isValid()) {
            // Tab and Enter move right like the arrow; the last column goes on in the next row.
            if (at.column() < kLastColumn)
                setActiveCell(at.row() + 1, at.column() + 1);
            else if (at.row() + 1 < kListRows)
                setActiveCell(at.row() + 2, 1);
            return true;
        }
    }
    return FormDialog::eventFilter(watched, event);
}

}  // namespace vt8::ui
