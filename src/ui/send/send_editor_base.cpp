/*
 * Supplies the window, the sending header fields, the buttons and the closing rules that both send
 * editors build on. A subclass creates its controls, calls addHeader and addButtons, and
 * implements store, changed, valid, sendNow, loadFile and saveFile. Header values move between the
 * controls and a T_SeDef through showHeader and storeHeader, with each field parsed and formatted
 * by its FieldRule. closing_ marks the closes that have already been decided (OK, Cancel, or Esc
 * after its question), so closeEvent asks about lost changes only for the others. finish tells the
 * program that the editor is gone, once, from closeEvent or the destructor.
 */
#include "ui/send/send_editor_base.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QVBoxLayout>
#include <algorithm>

#include "core/send/send_field_rules.h"
#include "ui/common/catalogue_controls.h"
#include "ui/common/qt_text.h"
#include "ui/help/help_window.h"
#include "ui/send/send_editor_support.h"

namespace vt8::ui {

namespace {

constexpr int kTextCaptionEnd = 1189;
constexpr int kTextQuestionLoseChanges = 1165;
constexpr int kTextName = 794;
constexpr int kTextTrigger = 856;
constexpr int kTextMinutes = 934;
constexpr int kTextTriggerTelegram = 230;
constexpr int kTextTriggerDataKind = 233;
constexpr int kTextTriggerByte = 1520;
constexpr int kTextSender = 493;
constexpr int kTextSend = 675;
constexpr int kTextOk = 676;
constexpr int kTextCancel = 677;
constexpr int kTextHelp = 678;
constexpr int kEditorDrop = 50;  // below the main window's top

}  // namespace

SendEditorBase::SendEditorBase(QWidget* mainWindow, Program& p, int slot, int which, const Texts& texts)
    : FormDialog(mainWindow, p.av.TxtList), p_(p), slot_(slot), texts_(texts) {
    // The window is deleted once closed. The edit commands find an open editor among the main
    // window's visible children.
    setAttribute(Qt::WA_DeleteOnClose);
    // Modeless, so the main window stays usable while the editor is open.
    setModal(false);
    setPlacement(Placement::Beside, kEditorDrop);
    const TextList& t = p.av.TxtList;
    // The title is the caption text, then the slot number, then text 1189.
    setWindowTitle(QTxt(t, texts.caption) + QString::number(slot) + QTxt(t, kTextCaptionEnd));
    // ParaSeTeLi holds `which` for as long as the editor lives; finish resets it.
    EditorOpened(p_, which);
}

SendEditorBase::~SendEditorBase() { finish(); }

void SendEditorBase::finish() {
    // Both closeEvent and the destructor call this, and the flag limits EditorClosed to one call.
    if (finished_) return;
    finished_ = true;
    EditorClosed(p_);
}

QLineEdit* SendEditorBase::field(const char* name) const { return findChild<QLineEdit*>(QString::fromLatin1(name)); }

QLineEdit* SendEditorBase::ruleField(const FieldRule& rule) {
    auto* e = new QLineEdit;
    checkEntry(e, rule, p_.av);
    // The rule is captured by reference below, so it must outlive the field.
    if (rule.kind == EntryKind::Byte) {
        // An accepted byte is shown again as a bit pattern when the field is left.
        connect(e, &QLineEdit::editingFinished, this, [this, e, &rule] {
            // An entry the rule refuses is left as typed.
            const EntryCheck c = CheckEntry(p_.av, rule, S(e->text()));
            if (c.ok) e->setText(Q(RuleText(p_.av, rule, c.value)));
        });
    }
    if (rule.kind != EntryKind::Text) {
        // Width covers the rule's character count (at least 3) plus 2 spare, measured in '0'
        // widths, plus 12 pixels. A 5-character rule gets 7 zeros' width + 12. Text fields are not
        // capped.
        const int chars = std::max(rule.chars, 3) + 2;
        e->setMaximumWidth(e->fontMetrics().horizontalAdvance(QString(chars, QChar('0'))) + 12);
    }
    return e;
}

QLabel* SendEditorBase::fieldLabel(QLineEdit* e, int n) {
    auto* l = new QLabel;
    SetEntryLabel(l, e, p_.av.TxtList, n);
    return l;
}

int SendEditorBase::addHeader(QGridLayout* g, const FieldRule& minutes) {
    const TextList& t = p_.av.TxtList;
    // Kept for showHeader and storeHeader, which parse the minutes field by this rule, so
    // addHeader must run before either of them.
    minutes_ = &minutes;
    sfBez_ = ruleField(kRuleName);
    cbAnst_ = new QComboBox;
    cbAnst_->setObjectName(QStringLiteral("cbAnst"));
    auto* lblAnst = new QLabel;
    FillComboBox(cbAnst_, lblAnst, t, kTextTrigger);
    sfMin_ = ruleField(minutes);
    sfAnstTNr_ = ruleField(kRuleTriggerTelegram);
    cbAnstDa_ = new QComboBox;
    cbAnstDa_->setObjectName(QStringLiteral("cbAnstDa"));
    auto* lblAnstDa = new QLabel;
    FillComboBox(cbAnstDa_, lblAnstDa, t, kTextTriggerDataKind);
    sfAnstByte_ = ruleField(kRuleTriggerByte);
    auto* lblAnstByte = new QLabel(QTxt(t, kTextTriggerByte));
    lblAnstByte->setBuddy(sfAnstByte_);
    sfAnzT_ = ruleField(kRuleSends);
    sfSend_ = ruleField(kRuleSender);
    sfWZt_ = ruleField(kRulePause);
    cbStNr_ = new QComboBox;
    cbStNr_->setObjectName(QStringLiteral("cbStNr"));
    SetHint(cbStNr_, kGeneralHint);

    // Added in tab order: the order of reading, row by row.
    int r = 0;
    g->addWidget(fieldLabel(sfBez_, kTextName), r, 0);
    g->addWidget(sfBez_, r++, 1, 1, 3);
    g->addWidget(lblAnst, r, 0);
    g->addWidget(cbAnst_, r, 1);
    g->addWidget(fieldLabel(sfMin_, kTextMinutes), r, 2);
    g->addWidget(sfMin_, r++, 3);
    g->addWidget(fieldLabel(sfAnstTNr_, kTextTriggerTelegram), r, 0);
    g->addWidget(sfAnstTNr_, r, 1);
    g->addWidget(lblAnstDa, r, 2);
    g->addWidget(cbAnstDa_, r++, 3);
    g->addWidget(lblAnstByte, r, 0);
    g->addWidget(sfAnstByte_, r, 1);
    g->addWidget(fieldLabel(sfAnzT_, texts_.sends), r, 2);
    g->addWidget(sfAnzT_, r++, 3);
    g->addWidget(fieldLabel(sfSend_, kTextSender), r, 0);
    g->addWidget(sfSend_, r, 1);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    // r is the sender's row, whose columns 2 and 3 the caller fills. sfWZt_ and cbStNr_ are
    // created here but placed by the caller.
    return r;
}

void SendEditorBase::addButtons(int helpContext) {
    const TextList& t = p_.av.TxtList;
    auto* buttons = new QHBoxLayout;
    btnSend_ = new QPushButton;
    btnOK_ = new QPushButton;
    auto* btnAbbr = new QPushButton;
    auto* btnHelp = new QPushButton;
    btnSend_->setObjectName(QStringLiteral("btnSend"));
    btnOK_->setObjectName(QStringLiteral("btnOK"));
    btnAbbr->setObjectName(QStringLiteral("btnAbbr"));
    btnHelp->setObjectName(QStringLiteral("btnHelp"));
    SetButtonText(btnSend_, t, kTextSend);
    SetButtonText(btnOK_, t, kTextOk);
    SetButtonText(btnAbbr, t, kTextCancel);
    SetButtonText(btnHelp, t, kTextHelp);
    ConnectHelp(this, btnHelp, p_.av, helpContext);
    for (QPushButton* b : {btnSend_, btnOK_, btnAbbr, btnHelp}) {
        // No button becomes the default, so Enter in a field does not press one.
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    body()->addLayout(buttons);
    connect(btnSend_, &QPushButton::clicked, this, &SendEditorBase::sendNow);
    connect(btnOK_, &QPushButton::clicked, this, &SendEditorBase::storeAndClose);
    connect(btnAbbr, &QPushButton::clicked, this, [this] {
        // Cancel closes without asking about changes.
        closing_ = true;
        close();
    });

    fileMenu_ = new QMenu(this);
    fileMenu_->addAction(QTxt(t, texts_.load), this, [this] {
        const QString f = QFileDialog::getOpenFileName(this, QTxt(p_.av.TxtList, texts_.load),
                                                       ProposedFile(p_, texts_.fileName, slot_),
                                                       FileDialogFilter(p_.av.TxtList));
        // An empty name means the file dialog was cancelled.
        if (!f.isEmpty()) loadFile(f);
    });
    fileMenu_->addAction(QTxt(t, texts_.save), this, [this] {
        // Nothing is saved while a field is invalid.
        if (!valid()) return;
        const QString f = QFileDialog::getSaveFileName(this, QTxt(p_.av.TxtList, texts_.save),
                                                       ProposedFile(p_, texts_.fileName, slot_),
                                                       FileDialogFilter(p_.av.TxtList));
        if (!f.isEmpty()) saveFile(f);
    });
    auto* popup = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this);
    connect(popup, &QShortcut::activated, this, [this] {
        // The menu opens near the window's top-left corner, and only when the subclass allows it.
        if (menuAllowed()) fileMenu_->popup(mapToGlobal(QPoint(4, 4)));
    });
}

void SendEditorBase::fillStations(T_SeDef& d) { FillStationList(p_, cbStNr_, d); }

int32_t SendEditorBase::value(const QLineEdit* e, const FieldRule& rule, int32_t keep) const {
    const EntryCheck c = CheckEntry(p_.av, rule, S(e->text()));
    // If CheckEntry refuses the text, the old value stays: "abc" in the minutes field leaves d.min
    // as it was.
    return c.ok ? c.value : keep;
}

void SendEditorBase::setValue(QLineEdit* e, const FieldRule& rule, int32_t v) {
    e->setText(Q(RuleText(p_.av, rule, v)));
    clearRefusal(e);
}

void SendEditorBase::showHeader(T_SeDef& d) {
    sfBez_->setText(DefinitionName(d));
    // Stored indices are clamped to the list, so anst = 7 with three entries shows entry 2.
    cbAnst_->setCurrentIndex(std::clamp(d.anst, 0, cbAnst_->count() - 1));
    setValue(sfMin_, *minutes_, d.min);
    setValue(sfAnstTNr_, kRuleTriggerTelegram, d.anstTNr);
    cbAnstDa_->setCurrentIndex(std::clamp(d.anstDa, 0, cbAnstDa_->count() - 1));
    // Only the low byte is shown.
    setValue(sfAnstByte_, kRuleTriggerByte, d.anstByte & 255);
    // d.send holds twice the sender number, so 6 is shown as 3; storeHeader doubles it back.
    setValue(sfSend_, kRuleSender, d.send / 2);
    setValue(sfAnzT_, kRuleSends, d.anzT);
    setValue(sfWZt_, kRulePause, d.wzt);
    fillStations(d);
}

void SendEditorBase::storeHeader(T_SeDef& d) {
    // The focused control's index is stored so that the editor can reopen on it.
    d.ilo = focusIndex();
    SetDefinitionName(d, sfBez_->text());
    d.anst = cbAnst_->currentIndex();
    d.min = value(sfMin_, *minutes_, d.min);
    d.anstTNr = value(sfAnstTNr_, kRuleTriggerTelegram, d.anstTNr);
    d.anstDa = cbAnstDa_->currentIndex();
    d.anstByte = value(sfAnstByte_, kRuleTriggerByte, d.anstByte);
    d.send = 2 * value(sfSend_, kRuleSender, d.send / 2);
    d.anzT = value(sfAnzT_, kRuleSends, d.anzT);
    d.wzt = value(sfWZt_, kRulePause, d.wzt);
    // With no station selected (-1), 0 is stored.
    d.stNr = std::max(cbStNr_->currentIndex(), 0);
}

bool SendEditorBase::storeAndClose() {
    // An invalid field stops OK: the editor stays open and nothing is stored.
    if (!valid()) return false;
    store();
    // Set before close, so that closeEvent does not ask about changes that were just stored.
    closing_ = true;
    close();
    return true;
}

void SendEditorBase::escape() {
    if (mayClose()) {
        closing_ = true;
        close();
    }
}

bool SendEditorBase::mayClose() {
    // With no changes it closes without a question; otherwise only a Yes answer lets it close.
    return !changed() || p_.host->notice(Txt(p_.av.TxtList, kTextQuestionLoseChanges), NoticeSymbol::Question,
                                         NoticeButtons::YesNo) == NoticeAnswer::Yes;
}

void SendEditorBase::keyPressEvent(QKeyEvent* event) {
    // Only a plain Esc is handled here; Esc with modifiers goes to the dialog's own handling.
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        escape();
        event->accept();
        return;
    }
    FormDialog::keyPressEvent(event);
}

void SendEditorBase::closeEvent(QCloseEvent* event) {
    // The window's close button asks like Esc: changes are never dropped unasked.
    if (!closing_ && !mayClose()) {
        event->ignore();
        return;
    }
    // Reported here, and not only in the destructor, because deletion after a close happens later.
    finish();
    FormDialog::closeEvent(event);
}

void SendEditorBase::contextMenuEvent(QContextMenuEvent* event) {
    // Right-clicks the children do not handle open the load/save menu, without the menuAllowed
    // check that Shift+F10 makes.
    fileMenu_->popup(event->globalPos());
    event->accept();
}

}  // namespace vt8::ui
