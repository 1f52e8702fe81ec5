#include "ui/send/send_telegram_editor.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileDialog>
#include <QFontDatabase>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QTextCursor>
#include <QTimer>

#include "core/app/send_commands.h"
#include "core/send/send_control.h"
#include "core/app/send_editing.h"
#include "core/send/send_lines.h"
#include "core/send/send_objects.h"
#include "core/send/send_text_rules.h"
#include "ui/common/catalogue_controls.h"
#include "ui/common/qt_text.h"
#include "ui/send/send_editor_support.h"
#include "core/app/help_contexts.h"
#include "ui/help/help_window.h"

namespace vt8::ui {

namespace {

constexpr int kHelpContext = kHelpSendTelegram;
constexpr int kTextCaption = 1188;
constexpr int kTextCaptionEnd = 1189;
constexpr int kTextTypeLabel = 48;
constexpr int kTextFirstType = 50;
constexpr int kTextFreeTypes = 127;   // 127..129: bits, bytes, impulses
constexpr int kTextMemoHint = 724;    // + type
constexpr int kTextTriggerByteHint = 240;  // + trigger kind
constexpr int kTextTriggerByteLabel = 1520;
constexpr int kTextStation = 140;
constexpr int kTextStationShort = 245;
constexpr int kTextTfk = 145;
constexpr int kTextTfkShort = 246;
constexpr int kTextQuestionLoseChanges = 1165;
constexpr int kTextLoad = 1380;
constexpr int kTextSave = 1381;
constexpr int kTextFileName = 1382;
constexpr int kSettleMs = 350;  // the engine's changes after a send are shown this much later
constexpr int kOptCounters = 11;
constexpr int kTypeCounterBcd = 15;
constexpr int kTypeCounterBinary = 16;
constexpr int kByteLabels[5] = {161, 163, 165, 167, 169};

bool HasNoHeader(int t) { return t == kTypeShortA || t == kTypeShortB; }

// A label for the field, the field's hint the text after the label.
QLabel* Label(const TextList& t, int n, QLineEdit* e) {
    auto* l = new QLabel;
    SetEntryLabel(l, e, t, n);
    l->setBuddy(e);
    return l;
}

}  // namespace

SendTelegramEditor::SendTelegramEditor(QWidget* mainWindow, Program& p, int slot)
    : FormDialog(mainWindow, p.av.TxtList), p_(p), slot_(slot), openTick_(p.av.Tick + 3) {
    setAttribute(Qt::WA_DeleteOnClose);
    setModal(false);
    EditorOpened(p_, 1);
    T_SeTe& s = p_.seTe.te[slot_ - 1];
    s.def.stat = kStatIdle;
    work_ = s;
    build();
    showRecord();
    restoreFocus(work_.def.ilo);
}

SendTelegramEditor::~SendTelegramEditor() { finish(); }

void SendTelegramEditor::finish() {
    if (finished_) return;
    finished_ = true;
    EditorClosed(p_);
}

void SendTelegramEditor::build() {
    const TextList& t = p_.av.TxtList;
    setWindowTitle(QTxt(t, kTextCaption) + QString::number(slot_) + QTxt(t, kTextCaptionEnd));

    auto* head = new QGridLayout;
    sfBez_ = new QLineEdit;
    sfBez_->setMaxLength(kBezMax);
    cbAnst_ = new QComboBox;
    auto* lblAnst = new QLabel;
    FillComboBox(cbAnst_, lblAnst, t, 856);
    sfMin_ = IntField(3, 0, 257);
    sfAnstTNr_ = IntField(4, 0, 1023);
    cbAnstDa_ = new QComboBox;
    auto* lblAnstDa = new QLabel;
    FillComboBox(cbAnstDa_, lblAnstDa, t, 233);
    sfAnstByte_ = ByteField(p_);
    auto* lblAnstByte = new QLabel(QTxt(t, kTextTriggerByteLabel));
    sfAnzT_ = IntField(7, 0, 100000);
    sfSend_ = IntField(1, 0, 2);
    sfWZt_ = IntField(11, 0, 1000000);
    cbTelTyp_ = new QComboBox;
    auto* lblTyp = new QLabel(QTxt(t, kTextTypeLabel));
    SetHint(cbTelTyp_, kGeneralHint);
    const int types = TelegramTypeCount(p_);
    const int ordinary = types - 2 - (types > kOrdinaryTypes + 2 ? 1 : 0);
    for (int i = 0; i < ordinary; ++i) cbTelTyp_->addItem(QTxt(t, kTextFirstType + i).trimmed());
    for (int i = ordinary; i < types; ++i) cbTelTyp_->addItem(QTxt(t, kTextFreeTypes + i - ordinary));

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
    head->addWidget(Label(t, 830, sfAnzT_), r, 2);
    head->addWidget(sfAnzT_, r++, 3);
    head->addWidget(Label(t, 493, sfSend_), r, 0);
    head->addWidget(sfSend_, r, 1);
    head->addWidget(Label(t, 853, sfWZt_), r, 2);
    head->addWidget(sfWZt_, r++, 3);
    head->addWidget(lblTyp, r, 0);
    head->addWidget(cbTelTyp_, r++, 1, 1, 3);
    head->setColumnStretch(1, 1);
    head->setColumnStretch(3, 1);
    body()->addLayout(head);

    fieldsPage_ = new QWidget;
    auto* g = new QGridLayout(fieldsPage_);
    g->setContentsMargins(0, 0, 0, 0);
    lblStNr_ = new QLabel;
    SetLabelText(lblStNr_, t, kTextStation);
    cbStNr_ = new QComboBox;
    SetHint(cbStNr_, kGeneralHint);
    sfTge_ = IntField(1, 0, 1);
    sfTfk_ = IntField(2, 0, 31);
    lblTfk_ = Label(t, kTextTfk, sfTfk_);
    sfUeb_ = IntField(1, 0, 1);
    cbDa_ = new QComboBox;
    auto* lblDa = new QLabel;
    FillComboBox(cbDa_, lblDa, t, 149);
    sfSys_ = IntField(1, 0, 7);
    sfTelNr_ = IntField(4, 0, 1023);
    sfLg_ = IntField(1, 0, 7);
    sfLg_->setEnabled(false);
    for (QLineEdit*& e : b_) e = ByteField(p_);
    cbShft_ = new QComboBox;
    auto* lblShft = new QLabel;
    FillComboBox(cbShft_, lblShft, t, 292);

    auto* lblTge = Label(t, 142, sfTge_);
    auto* lblUeb = Label(t, 147, sfUeb_);
    auto* lblSys = Label(t, 155, sfSys_);
    auto* lblTelNr = Label(t, 157, sfTelNr_);
    QLabel* lblB[5];
    for (int i = 0; i < 5; ++i) lblB[i] = Label(t, kByteLabels[i], b_[2 * i]);
    // The second byte of a row shares the row's label; its hint is its own.
    for (int i = 1; i < 9; i += 2) SetHint(b_[i], 172);

    r = 0;
    g->addWidget(lblStNr_, r, 0);
    g->addWidget(cbStNr_, r, 1);
    g->addWidget(lblTge, r, 2);
    g->addWidget(sfTge_, r++, 3);
    g->addWidget(lblTfk_, r, 0);
    g->addWidget(sfTfk_, r, 1);
    g->addWidget(lblUeb, r, 2);
    g->addWidget(sfUeb_, r++, 3);
    g->addWidget(lblDa, r, 0);
    g->addWidget(cbDa_, r, 1);
    g->addWidget(lblSys, r, 2);
    g->addWidget(sfSys_, r++, 3);
    g->addWidget(lblTelNr, r, 0);
    g->addWidget(sfTelNr_, r, 1);
    g->addWidget(sfLg_, r++, 3);
    for (int i = 0; i < 4; ++i) {
        g->addWidget(lblB[i], r, 0);
        g->addWidget(b_[2 * i], r, 1);
        g->addWidget(b_[2 * i + 1], r++, 3);
    }
    g->addWidget(lblShft, r, 0);
    g->addWidget(cbShft_, r, 1);
    g->addWidget(lblB[4], r, 2);
    g->addWidget(b_[8], r++, 3);
    g->setColumnStretch(1, 1);
    g->setColumnStretch(3, 1);
    g->setRowStretch(r, 1);

    groupB_ = {lblTge, sfTge_, lblUeb, sfUeb_, lblDa, cbDa_, lblSys, sfSys_, lblTelNr, sfTelNr_, sfLg_,
               lblB[0], b_[0], b_[1]};
    bytesFrom3_ = {lblB[1], b_[2], b_[3], lblB[2], b_[4]};
    bytesFrom6_ = {b_[5], lblB[3], b_[6], b_[7], lblB[4], b_[8]};

    memo_ = new QPlainTextEdit;
    memo_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    memo_->setTabChangesFocus(true);
    stack_ = new QStackedWidget;
    stack_->addWidget(fieldsPage_);
    stack_->addWidget(memo_);
    body()->addWidget(stack_, 1);

    auto* buttons = new QHBoxLayout;
    auto* btnSend = new QPushButton;
    auto* btnOK = new QPushButton;
    auto* btnAbbr = new QPushButton;
    auto* btnHelp = new QPushButton;
    SetButtonText(btnSend, t, 675);
    SetButtonText(btnOK, t, 676);
    SetButtonText(btnAbbr, t, 677);
    SetButtonText(btnHelp, t, 678);
    ConnectHelp(this, btnHelp, p_.av, kHelpContext);
    for (QPushButton* b : {btnSend, btnOK, btnAbbr, btnHelp}) {
        b->setAutoDefault(false);
        buttons->addWidget(b);
    }
    buttons->addStretch(1);
    body()->addLayout(buttons);
    connect(btnSend, &QPushButton::clicked, this, &SendTelegramEditor::sendNow);
    connect(btnOK, &QPushButton::clicked, this, &SendTelegramEditor::storeAndClose);
    connect(btnAbbr, &QPushButton::clicked, this, [this] {
        closing_ = true;
        close();
    });

    fileMenu_ = new QMenu(this);
    fileMenu_->addAction(QTxt(t, kTextLoad), this, [this] {
        const QString f = QFileDialog::getOpenFileName(this, QTxt(p_.av.TxtList, kTextLoad),
                                                       ProposedFile(p_, kTextFileName, slot_),
                                                       FileDialogFilter(p_.av.TxtList));
        if (!f.isEmpty()) loadFile(f);
    });
    fileMenu_->addAction(QTxt(t, kTextSave), this, [this] {
        if (QLineEdit* bad = FirstInvalidField(p_, fields())) {
            bad->setFocus();
            return;
        }
        const QString f = QFileDialog::getSaveFileName(this, QTxt(p_.av.TxtList, kTextSave),
                                                       ProposedFile(p_, kTextFileName, slot_),
                                                       FileDialogFilter(p_.av.TxtList));
        if (!f.isEmpty()) saveFile(f);
    });
    auto* popup = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F10), this);
    connect(popup, &QShortcut::activated, this, [this] {
        if (p_.av.Tick > openTick_) fileMenu_->popup(mapToGlobal(QPoint(4, 4)));
    });
    // F12 belongs to the editor while it is open: it does nothing here.
    new QShortcut(QKeySequence(Qt::Key_F12), this);

    cbTelTyp_->installEventFilter(this);
    connect(cbTelTyp_, &QComboBox::activated, this, [this] { typeChange(); });
    connect(cbAnst_, &QComboBox::currentIndexChanged, this,
            [this](int k) { SetHint(sfAnstByte_, kTextTriggerByteHint + k); });
    watchControls();
}

QList<QLineEdit*> SendTelegramEditor::fields() const {
    QList<QLineEdit*> f = {sfMin_, sfAnstTNr_, sfAnstByte_, sfAnzT_, sfSend_, sfWZt_};
    if (stack_->currentWidget() == fieldsPage_) {
        f << sfTfk_;
        if (!HasNoHeader(cbTelTyp_->currentIndex())) f << sfTge_ << sfUeb_ << sfSys_ << sfTelNr_;
        for (QLineEdit* e : b_)
            if (!e->isHidden()) f << e;
    }
    return f;
}

void SendTelegramEditor::showRecord() {
    T_SeDef& d = work_.def;
    sfBez_->setText(DefinitionName(d));
    cbAnst_->setCurrentIndex(std::clamp(d.anst, 0, cbAnst_->count() - 1));
    SetIntValue(sfMin_, d.min);
    SetIntValue(sfAnstTNr_, d.anstTNr);
    cbAnstDa_->setCurrentIndex(std::clamp(d.anstDa, 0, cbAnstDa_->count() - 1));
    SetByteValue(p_, sfAnstByte_, d.anstByte & 255);
    SetIntValue(sfSend_, d.send / 2);
    SetIntValue(sfAnzT_, d.anzT);
    SetIntValue(sfWZt_, d.wzt);
    FillStationList(p_, cbStNr_, d);

    previousType_ = -1;
    if (d.obj.typ < 0 || d.obj.typ >= cbTelTyp_->count()) d.obj.typ = 0;
    cbTelTyp_->setCurrentIndex(d.obj.typ);
    typeChange();

    SetIntValue(sfTge_, d.tge);
    cbDa_->setCurrentIndex(std::clamp<int>(d.obj.da, 0, cbDa_->count() - 1));
    SetIntValue(sfUeb_, d.ueb);
    SetIntValue(sfTfk_, d.tfk);
    SetIntValue(sfSys_, d.obj.sys);
    SetIntValue(sfTelNr_, d.obj.tnr);
    SetIntValue(sfLg_, d.obj.lg);
    for (int i = 0; i < 9; ++i) SetByteValue(p_, b_[i], d.obj.b[i]);
    cbShft_->setCurrentIndex(std::clamp(d.shft, 0, cbShft_->count() - 1));
}

void SendTelegramEditor::typeChange() {
    const int t = cbTelTyp_->currentIndex();
    if (t < 0 || t == previousType_) return;
    if (t >= kTypeBits) {
        // The payload typed so far goes along to the new free type.
        if (previousType_ >= kTypeBits) readTextArea(previousType_);
        fillTextArea(t);
        SetHint(memo_, kTextMemoHint + t);
        stack_->setCurrentWidget(memo_);
        if (shown_) memo_->setFocus();
    } else {
        stack_->setCurrentWidget(fieldsPage_);
    }
    const bool noHeader = HasNoHeader(t);
    for (QWidget* w : groupB_) w->setVisible(!noHeader);
    SetLabelText(lblStNr_, p_.av.TxtList, noHeader ? kTextStationShort : kTextStation);
    SetLabelText(lblTfk_, p_.av.TxtList, noHeader ? kTextTfkShort : kTextTfk);

    T_SeObj scratch = work_.def.obj;
    ApplyTypeDefaults(p_.av.TxtList, scratch, t);
    for (int i = 0; i < 9; ++i) SetByteValue(p_, b_[i], scratch.b[i]);
    cbDa_->setCurrentIndex(std::clamp<int>(scratch.da, 0, cbDa_->count() - 1));
    SetIntValue(sfTelNr_, scratch.tnr);
    SetIntValue(sfLg_, scratch.lg);
    for (QWidget* w : bytesFrom3_) w->setVisible(scratch.lg >= 4);
    for (QWidget* w : bytesFrom6_) w->setVisible(scratch.lg >= 6);
    if (noHeader) b_[1]->setVisible(false);

    work_.def.obj.typ = static_cast<int8_t>(t);
    if (previousType_ != -1) sfBez_->setText(cbTelTyp_->itemText(t).left(kBezMax));
    previousType_ = t;
    work_.def.obj.lg = scratch.lg;
}

void SendTelegramEditor::fillTextArea(int t) {
    memo_->clear();
    bool built = false;
    // work_.def.obj.typ is still the type before the change.
    if (t != previousType_ && work_.def.obj.typ >= 0 && work_.def.obj.typ < kOrdinaryTypes) {
        storeControls();
        built = TakeEnginePayload(p_, work_);
    }
    std::string text;
    if (t == kTypeBytes)
        text = BytePayloadText(work_);
    else if (t == kTypeBits)
        text = BitPayloadText(work_);
    else if (built)
        text = BuiltImpulseText(work_, p_.com1.bp.pdm[1][3]);
    else
        text = ImpulsePayloadText(p_.av.TxtList, SeparatorsForLanguage(p_.einst.sprache), work_);
    memo_->setPlainText(Q(text));
}

void SendTelegramEditor::readTextArea(int t) {
    const std::string text = S(memo_->toPlainText());
    if (t == kTypeBits)
        ReadBitPayload(text, work_);
    else if (t == kTypeBytes)
        ReadBytePayload(text, work_);
    else if (t == kTypeImpulses)
        ReadImpulsePayload(text, ImpulseInputOf(p_.com1), work_);
}

void SendTelegramEditor::storeControls() {
    T_SeDef& d = work_.def;
    d.ilo = focusIndex();
    SetDefinitionName(d, sfBez_->text());
    d.anst = cbAnst_->currentIndex();
    d.min = IntValue(sfMin_).value_or(d.min);
    d.anstTNr = IntValue(sfAnstTNr_).value_or(d.anstTNr);
    d.anstDa = cbAnstDa_->currentIndex();
    d.anstByte = ByteValue(p_, sfAnstByte_).value_or(d.anstByte);
    d.send = 2 * IntValue(sfSend_).value_or(d.send / 2);
    d.anzT = IntValue(sfAnzT_).value_or(d.anzT);
    d.wzt = IntValue(sfWZt_).value_or(d.wzt);
    if (d.obj.typ >= kTypeBits && stack_->currentWidget() == memo_) readTextArea(d.obj.typ);
    d.stNr = std::max(cbStNr_->currentIndex(), 0);
    d.tge = IntValue(sfTge_).value_or(d.tge);
    d.obj.da = static_cast<uint8_t>(std::max(cbDa_->currentIndex(), 0));
    d.ueb = IntValue(sfUeb_).value_or(d.ueb);
    d.tfk = IntValue(sfTfk_).value_or(d.tfk);
    d.obj.tnr = static_cast<uint16_t>(IntValue(sfTelNr_).value_or(d.obj.tnr));
    d.obj.sys = static_cast<uint8_t>(IntValue(sfSys_).value_or(d.obj.sys));
    d.obj.lg = static_cast<uint8_t>(IntValue(sfLg_).value_or(d.obj.lg));
    for (int i = 0; i < 9; ++i) d.obj.b[i] = static_cast<uint8_t>(ByteValue(p_, b_[i]).value_or(d.obj.b[i]));
    d.shft = std::max(cbShft_->currentIndex(), 0);
}

bool SendTelegramEditor::checkFields() {
    if (QLineEdit* bad = FirstInvalidField(p_, fields())) {
        bad->setFocus();
        return false;
    }
    return true;
}

void SendTelegramEditor::store() {
    typeChange();  // a type chosen but not yet left
    storeControls();
    StoreTelegramFromEditor(p_, slot_, work_);
    if (p_.window.actionCaptions) p_.window.actionCaptions();
}

void SendTelegramEditor::sendNow() {
    if (!checkFields()) return;
    store();
    StartSendTelegram(p_, slot_);
    restoreFocus(work_.def.ilo);
    const int t = work_.def.obj.typ;
    if (work_.def.shft != 0 || (p_.einst.opt[kOptCounters] && (t == kTypeCounterBcd || t == kTypeCounterBinary))) {
        // The engine changes the telegram as it sends it: show what it made.
        QTimer::singleShot(kSettleMs, this, [this] {
            work_ = p_.seTe.te[slot_ - 1];
            showRecord();
        });
    }
}

bool SendTelegramEditor::storeAndClose() {
    if (!checkFields()) return false;
    store();
    closing_ = true;
    close();
    return true;
}

void SendTelegramEditor::escape() {
    if (mayClose()) {
        closing_ = true;
        close();
    }
}

bool SendTelegramEditor::mayClose() {
    typeChange();
    storeControls();
    return !TelegramDiffers(p_.seTe.te[slot_ - 1], work_) ||
           p_.host->notice(Txt(p_.av.TxtList, kTextQuestionLoseChanges), NoticeSymbol::Question,
                           NoticeButtons::YesNo) == NoticeAnswer::Yes;
}

bool SendTelegramEditor::loadFile(const QString& file) {
    T_SeTe loaded = work_;
    if (!ReadTelegramFile(p_.av, p_.ap.ueb17, S(file), loaded)) return false;
    work_ = loaded;
    const int before = previousType_;
    showRecord();
    previousType_ = before;
    typeChange();
    p_.av.setelisav = true;
    return true;
}

bool SendTelegramEditor::saveFile(const QString& file) {
    if (!checkFields()) return false;
    store();
    return WriteTelegramFile(p_.av, S(file), work_);
}

void SendTelegramEditor::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape && event->modifiers() == Qt::NoModifier) {
        escape();
        event->accept();
        return;
    }
    FormDialog::keyPressEvent(event);
}

void SendTelegramEditor::closeEvent(QCloseEvent* event) {
    // The window's close button asks like Esc: changes are never dropped unasked.
    if (!closing_ && !mayClose()) {
        event->ignore();
        return;
    }
    finish();
    FormDialog::closeEvent(event);
}

void SendTelegramEditor::showEvent(QShowEvent* event) {
    FormDialog::showEvent(event);
    if (!shown_) {
        shown_ = true;
        PlaceEditor(this, parentWidget());
    }
}

void SendTelegramEditor::contextMenuEvent(QContextMenuEvent* event) {
    fileMenu_->popup(event->globalPos());
    event->accept();
}

bool SendTelegramEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cbTelTyp_ && event->type() == QEvent::FocusOut) typeChange();
    if (watched == memo_ && event->type() == QEvent::FocusIn) {
        QTextCursor c = memo_->textCursor();
        c.setPosition(std::min(1, static_cast<int>(memo_->document()->characterCount()) - 1));
        memo_->setTextCursor(c);
    }
    if (watched == sfAnstByte_ && event->type() == QEvent::FocusIn)
        SetHint(sfAnstByte_, kTextTriggerByteHint + cbAnst_->currentIndex());
    return FormDialog::eventFilter(watched, event);
}

}  // namespace vt8::ui
