/*
 * Edits a working copy of one send telegram slot in a window whose field page and free-text page
 * share a stacked widget. The constructor sets the stored slot idle, copies it into work_, builds
 * the controls and shows the record. typeChange swaps page, visibility and type defaults when the
 * type changes; storeControls reads the controls back into work_. store and changed run typeChange
 * and then storeControls first, so a type picked but not yet left counts; sendNow and saveFile go
 * through store. The text area is read back only when areaType_ matches the telegram's type.
 */
#include "ui/send/send_telegram_editor.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QStackedWidget>
#include <QTextCursor>
#include <QTimer>
#include <QVBoxLayout>

#include "core/app/help_contexts.h"
#include "core/app/send_commands.h"
#include "core/app/send_editing.h"
#include "core/send/send_control.h"
#include "core/send/send_field_rules.h"
#include "core/send/send_lines.h"
#include "core/send/send_objects.h"
#include "core/send/send_text_rules.h"
#include "ui/common/catalogue_controls.h"
#include "ui/common/qt_text.h"
#include "ui/send/send_editor_support.h"

namespace vt8::ui {

namespace {

constexpr int kTextCaption = 1188;
constexpr int kTextTypeLabel = 48;
constexpr int kTextFirstType = 50;
constexpr int kTextFreeTypes = 127;   // 127..129: bits, bytes, impulses
constexpr int kTextMemoHint = 724;    // + type
constexpr int kTextTriggerByteHint = 240;  // + trigger kind
constexpr int kTextStation = 140;
constexpr int kTextStationShort = 245;
constexpr int kTextTfk = 145;
constexpr int kTextTfkShort = 246;
constexpr int kTextSends = 830;
constexpr int kTextPause = 853;
constexpr int kTextTge = 142;
constexpr int kTextUeb = 147;
constexpr int kTextDataKind = 149;
constexpr int kTextSys = 155;
constexpr int kTextTelegramNumber = 157;
constexpr int kTextShift = 292;
constexpr int kTextSecondByteHint = 172;
constexpr int kSettleMs = 350;  // the engine's changes after a send are shown this much later
constexpr int kOptCounters = 11;
constexpr int kTypeCounterBcd = 15;
constexpr int kTypeCounterBinary = 16;
// Text numbers of the labels on the five byte rows, given to b_[0], b_[2], b_[4], b_[6] and b_[8].
constexpr int kByteLabels[5] = {161, 163, 165, 167, 169};

// Types without a header: their group B controls are hidden and the station and Tfk labels take
// their short texts.
bool HasNoHeader(int t) { return t == kTypeShortA || t == kTypeShortB; }

}  // namespace

SendTelegramEditor::SendTelegramEditor(QWidget* mainWindow, Program& p, int slot)
    : SendEditorBase(mainWindow, p, slot, 1, {kTextCaption, 1380, 1381, 1382, kTextSends}),
      openTick_(p.av.Tick + 3) {
    T_SeTe& s = p_.seTe.te[slot_ - 1];
    // Set on the stored slot before copying, so work_ and the slot agree on the status and
    // changed() does not report it.
    s.def.stat = kStatIdle;
    work_ = s;
    build();
    showRecord();
    restoreFocus(work_.def.ilo);
}

void SendTelegramEditor::build() {
    const TextList& t = p_.av.TxtList;
    auto* head = new QGridLayout;
    body()->addLayout(head);
    int r = addHeader(head, kRuleTelegramMinute);
    head->addWidget(fieldLabel(sfWZt_, kTextPause), r, 2);
    head->addWidget(sfWZt_, r++, 3);
    cbTelTyp_ = new QComboBox;
    cbTelTyp_->setObjectName(QStringLiteral("cbTelTyp"));
    auto* lblTyp = new QLabel(QTxt(t, kTextTypeLabel));
    lblTyp->setBuddy(cbTelTyp_);
    SetHint(cbTelTyp_, kGeneralHint);
    const int types = TelegramTypeCount(p_);
    // The last two types are always free, and one more when there are over kOrdinaryTypes + 2:
    // with kOrdinaryTypes + 3 types, ordinary is kOrdinaryTypes and three free types take texts
    // 127..129.
    const int ordinary = types - 2 - (types > kOrdinaryTypes + 2 ? 1 : 0);
    for (int i = 0; i < ordinary; ++i) cbTelTyp_->addItem(QTxt(t, kTextFirstType + i).trimmed());
    for (int i = ordinary; i < types; ++i) cbTelTyp_->addItem(QTxt(t, kTextFreeTypes + i - ordinary));
    head->addWidget(lblTyp, r, 0);
    head->addWidget(cbTelTyp_, r++, 1, 1, 3);

    fieldsPage_ = new QWidget;
    stack_ = new QStackedWidget;
    stack_->addWidget(fieldsPage_);
    body()->addWidget(stack_, 1);
    auto* g = new QGridLayout(fieldsPage_);
    g->setContentsMargins(0, 0, 0, 0);
    lblStNr_ = new QLabel;
    SetLabelText(lblStNr_, t, kTextStation);
    lblStNr_->setBuddy(cbStNr_);
    sfTge_ = ruleField(kRuleTge);
    sfTfk_ = ruleField(kRuleTfk);
    lblTfk_ = fieldLabel(sfTfk_, kTextTfk);
    sfUeb_ = ruleField(kRuleUeb);
    cbDa_ = new QComboBox;
    cbDa_->setObjectName(QStringLiteral("cbDa"));
    auto* lblDa = new QLabel;
    FillComboBox(cbDa_, lblDa, t, kTextDataKind);
    sfSys_ = ruleField(kRuleSys);
    sfTelNr_ = ruleField(kRuleTelegramNumber);
    sfLg_ = ruleField(kRuleLengthCode);
    // Shown but not typed into; it follows the defaults typeChange applies for the type.
    sfLg_->setEnabled(false);
    for (int i = 0; i < 9; ++i) b_[i] = ruleField(kRuleInfoBytes[i]);
    cbShft_ = new QComboBox;
    cbShft_->setObjectName(QStringLiteral("cbShft"));
    auto* lblShft = new QLabel;
    FillComboBox(cbShft_, lblShft, t, kTextShift);

    auto* lblTge = fieldLabel(sfTge_, kTextTge);
    auto* lblUeb = fieldLabel(sfUeb_, kTextUeb);
    auto* lblSys = fieldLabel(sfSys_, kTextSys);
    auto* lblTelNr = fieldLabel(sfTelNr_, kTextTelegramNumber);
    QLabel* lblB[5];
    for (int i = 0; i < 5; ++i) lblB[i] = fieldLabel(b_[2 * i], kByteLabels[i]);
    // The second byte of a row shares the row's label; its hint is its own.
    for (int i = 1; i < 9; i += 2) SetHint(b_[i], kTextSecondByteHint);

    // Added in tab order: station, Tge, Tfk, Ueb, Da, Sys, TelNr, Lg, B1..B8, shift, B9.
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
    // The length code has no label of its own and sits in column 3.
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

    // Hidden as a whole for header-less types.
    groupB_ = {lblTge, sfTge_, lblUeb, sfUeb_, lblDa, cbDa_, lblSys, sfSys_, lblTelNr, sfTelNr_, sfLg_,
               lblB[0], b_[0], b_[1]};
    // Visible from length code 4 (bytesFrom3_) and 6 (bytesFrom6_): with length code 5, B3..B5
    // show and B6..B9 are hidden.
    bytesFrom3_ = {lblB[1], b_[2], b_[3], lblB[2], b_[4]};
    bytesFrom6_ = {b_[5], lblB[3], b_[6], b_[7], lblB[4], b_[8]};

    memo_ = new QPlainTextEdit;
    memo_->setObjectName(QStringLiteral("Memo"));
    memo_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Tab moves the focus out of the text area instead of inserting a tab.
    memo_->setTabChangesFocus(true);
    stack_->addWidget(memo_);

    addButtons(kHelpSendTelegram);
    // F12 belongs to the editor while it is open: it does nothing here.
    new QShortcut(QKeySequence(Qt::Key_F12), this);

    cbTelTyp_->installEventFilter(this);
    // typeChange also runs when the focus leaves the list (eventFilter); previousType_ keeps a
    // repeat for the same type from doing anything.
    connect(cbTelTyp_, &QComboBox::activated, this, [this] { typeChange(); });
    connect(cbAnst_, &QComboBox::currentIndexChanged, this,
            [this](int k) { SetHint(sfAnstByte_, kTextTriggerByteHint + k); });
    watchControls();
}

void SendTelegramEditor::showRecord() {
    T_SeDef& d = work_.def;
    showHeader(d);

    // -1 makes the following typeChange run even for an unchanged type, and keeps it from
    // overwriting the name with the type's text.
    previousType_ = -1;
    areaType_ = -1;  // the area's text belongs to no definition now
    // An out-of-range stored type falls back to type 0.
    if (d.obj.typ < 0 || d.obj.typ >= cbTelTyp_->count()) d.obj.typ = 0;
    cbTelTyp_->setCurrentIndex(d.obj.typ);
    // Runs before the fields are filled, so the stored values below replace the type defaults it
    // put in.
    typeChange();

    setValue(sfTge_, kRuleTge, d.tge);
    cbDa_->setCurrentIndex(std::clamp<int>(d.obj.da, 0, cbDa_->count() - 1));
    setValue(sfUeb_, kRuleUeb, d.ueb);
    setValue(sfTfk_, kRuleTfk, d.tfk);
    setValue(sfSys_, kRuleSys, d.obj.sys);
    setValue(sfTelNr_, kRuleTelegramNumber, d.obj.tnr);
    setValue(sfLg_, kRuleLengthCode, d.obj.lg);
    for (int i = 0; i < 9; ++i) setValue(b_[i], kRuleInfoBytes[i], d.obj.b[i]);
    cbShft_->setCurrentIndex(std::clamp(d.shft, 0, cbShft_->count() - 1));
}

void SendTelegramEditor::typeChange() {
    const int t = cbTelTyp_->currentIndex();
    // Returns on no type, an unchanged type, and re-entry from the focus and index changes made
    // inside.
    if (t < 0 || t == previousType_ || inTypeChange_) return;
    inTypeChange_ = true;
    const bool free = t >= kTypeBits;
    if (free) {
        // Built from an ordinary type, the telegram takes the fields as they stand.
        if (work_.def.obj.typ >= 0 && work_.def.obj.typ < kOrdinaryTypes) storeControls();
        // Gets the type the text last belonged to and its current text along with the new type;
        // areaType_ then records whose text it is, which storeControls checks before reading it.
        memo_->setPlainText(Q(TextAreaForType(p_, work_, areaType_, S(memo_->toPlainText()), t)));
        areaType_ = t;
        // Each free type has its own hint: text 724 + t.
        SetHint(memo_, kTextMemoHint + t);
        stack_->setCurrentWidget(memo_);
    } else {
        areaType_ = -1;
        stack_->setCurrentWidget(fieldsPage_);
    }
    const bool noHeader = HasNoHeader(t);
    for (QWidget* w : groupB_) w->setVisible(!noHeader);
    SetLabelText(lblStNr_, p_.av.TxtList, noHeader ? kTextStationShort : kTextStation);
    SetLabelText(lblTfk_, p_.av.TxtList, noHeader ? kTextTfkShort : kTextTfk);

    // Defaults go into a copy: only the bytes, data kind, telegram number and length code are
    // shown from it, and only lg is written back into work_; the rest waits for storeControls.
    T_SeObj scratch = work_.def.obj;
    ApplyTypeDefaults(p_.av.TxtList, scratch, t);
    for (int i = 0; i < 9; ++i) setValue(b_[i], kRuleInfoBytes[i], scratch.b[i]);
    cbDa_->setCurrentIndex(std::clamp<int>(scratch.da, 0, cbDa_->count() - 1));
    setValue(sfTelNr_, kRuleTelegramNumber, scratch.tnr);
    setValue(sfLg_, kRuleLengthCode, scratch.lg);
    for (QWidget* w : bytesFrom3_) w->setVisible(scratch.lg >= 4);
    for (QWidget* w : bytesFrom6_) w->setVisible(scratch.lg >= 6);
    if (noHeader) b_[1]->setVisible(false);

    work_.def.obj.typ = static_cast<int8_t>(t);
    // The name becomes the type's text, cut to kBezMax characters, but not on the pass made by
    // showRecord.
    if (previousType_ != -1) sfBez_->setText(cbTelTyp_->itemText(t).left(kBezMax));
    previousType_ = t;
    work_.def.obj.lg = scratch.lg;
    inTypeChange_ = false;
    // Last: the focus leaving the type list finds the change done.
    if (free && isVisible()) memo_->setFocus(Qt::OtherFocusReason);
}

void SendTelegramEditor::storeControls() {
    T_SeDef& d = work_.def;
    storeHeader(d);
    // The free text is read only when it was built for the telegram's current type.
    if (areaType_ >= kTypeBits && areaType_ == d.obj.typ)
        ReadFreePayload(PayloadContextOf(p_), areaType_, S(memo_->toPlainText()), work_);
    d.tge = value(sfTge_, kRuleTge, d.tge);
    // An empty combo box (index -1) is stored as 0.
    d.obj.da = static_cast<uint8_t>(std::max(cbDa_->currentIndex(), 0));
    d.ueb = value(sfUeb_, kRuleUeb, d.ueb);
    d.tfk = value(sfTfk_, kRuleTfk, d.tfk);
    d.obj.tnr = static_cast<uint16_t>(value(sfTelNr_, kRuleTelegramNumber, d.obj.tnr));
    d.obj.sys = static_cast<uint8_t>(value(sfSys_, kRuleSys, d.obj.sys));
    d.obj.lg = static_cast<uint8_t>(value(sfLg_, kRuleLengthCode, d.obj.lg));
    for (int i = 0; i < 9; ++i) d.obj.b[i] = static_cast<uint8_t>(value(b_[i], kRuleInfoBytes[i], d.obj.b[i]));
    d.shft = std::max(cbShft_->currentIndex(), 0);
}

bool SendTelegramEditor::valid() {
    // The fields under the text area are not in use while it is shown.
    return entriesValid(
        [this](const QWidget* w) { return stack_->currentWidget() != fieldsPage_ && fieldsPage_->isAncestorOf(w); });
}

void SendTelegramEditor::store() {
    typeChange();  // a type chosen but not yet left
    storeControls();
    // The working copy goes back into the slot, and the send captions are refreshed after.
    StoreTelegramFromEditor(p_, slot_, work_);
    SendCaptionsChanged(p_);
}

bool SendTelegramEditor::changed() {
    typeChange();
    storeControls();
    // Compared with the stored slot, after the controls have been read into work_.
    return TelegramDiffers(p_.seTe.te[slot_ - 1], work_);
}

bool SendTelegramEditor::menuAllowed() const { return p_.av.Tick > openTick_; }

void SendTelegramEditor::sendNow() {
    // With any invalid entry nothing is stored or sent.
    if (!valid()) return;
    store();
    StartSendTelegram(p_, slot_);
    restoreFocus(work_.def.ilo);
    const int t = work_.def.obj.typ;
    // Reloaded when there is a shift, or when the counter option is on and the type is a BCD or
    // binary counter.
    if (work_.def.shft != 0 || (p_.einst.opt[kOptCounters] && (t == kTypeCounterBcd || t == kTypeCounterBinary))) {
        // The engine changes the telegram as it sends it: show what it made.
        QTimer::singleShot(kSettleMs, this, [this] {
            // work_ is replaced by the stored slot kSettleMs after the send.
            work_ = p_.seTe.te[slot_ - 1];
            showRecord();
        });
    }
}

bool SendTelegramEditor::loadFile(const QString& file) {
    // Read into a copy so a failed read leaves work_ and the controls untouched.
    T_SeTe loaded = work_;
    if (!ReadTelegramFile(p_.av, p_.ap.ueb17, S(file), loaded)) return false;
    work_ = loaded;
    // showRecord sets previousType_ to the loaded type; with the old value put back, the second
    // typeChange runs only when the loaded type differs from the type shown before loading.
    const int before = previousType_;
    showRecord();
    previousType_ = before;
    typeChange();
    p_.av.setelisav = true;
    return true;
}

bool SendTelegramEditor::saveFile(const QString& file) {
    if (!valid()) return false;
    store();
    return WriteTelegramFile(p_.av, S(file), work_);
}

bool SendTelegramEditor::eventFilter(QObject* watched, QEvent* event) {
    if (watched == cbTelTyp_ && event->type() == QEvent::FocusOut) typeChange();
    if (watched == memo_ && event->type() == QEvent::FocusIn) {
        QTextCursor c = memo_->textCursor();
        // Puts the cursor at position 1, or 0 in an empty text: characterCount counts the closing
        // paragraph mark, so an empty text gives min(1, 0).
        c.setPosition(std::min(1, static_cast<int>(memo_->document()->characterCount()) - 1));
        memo_->setTextCursor(c);
    }
    if (watched == sfAnstByte_ && event->type() == QEvent::FocusIn)
        SetHint(sfAnstByte_, kTextTriggerByteHint + cbAnst_->currentIndex());
    return SendEditorBase::eventFilter(watched, event);
}

}  // namespace vt8::ui
