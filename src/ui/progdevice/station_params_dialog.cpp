/*
 * Shows a station's parameters, decoded from a station block, for editing and turns the edited
 * fields back into a block. The constructor decodes the block into start_, builds a grid of
 * labelled fields and combo boxes, fills them from start_, and connects OK to tryAccept. Fields
 * are found later by object name through field and list, so the rule names and the names given to
 * the combo boxes must match what values reads. tryAccept normalises the status byte, checks every
 * entry and accepts only when the edited values convert back into a block, which is then kept as
 * the result.
 */
#include "ui/progdevice/station_params_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cmath>

#include "core/foundation/app_records.h"
#include "core/foundation/conversions.h"
#include "ui/common/catalogue_controls.h"
#include "ui/common/qt_text.h"
#include "core/app/help_contexts.h"
#include "ui/help/help_window.h"

namespace vt8::ui {

namespace {

constexpr int kHelpContext = kHelpParameters;
constexpr int kTxtCaption = 957;
constexpr int kTxtStation = 1030;
constexpr int kTxtReceiver = 1035;
constexpr int kTxtSender = 1036;
constexpr int kTxtBaud = 1037;
constexpr int kTxtModulation = 1039;
constexpr int kTxtHamming = 1041;
constexpr int kTxtTolerance = 1046;
constexpr int kTxtDf = 1048;
constexpr int kTxtCommandTime = 1052;
constexpr int kTxtCycleTime = 1054;
constexpr int kTxtStatusByte = 1056;
constexpr int kTxtSave = 1058;
constexpr int kTxtCancel = 677;
constexpr int kTxtHelp = 678;

constexpr int kTopBelowMainWindow = 54;
// What no field can hold: out of every range.
constexpr int32_t kNoNumber = -1;

}  // namespace

StationParamsDialog::StationParamsDialog(QWidget* parent, const T_AllgVar& av, const StationBlock& block,
                                         QWidget* placeBy)
    : FormDialog(parent, av.TxtList), av_(av), start_(StationParamsFromBlock(av, block)) {
    const TextList& t = av.TxtList;
    setWindowTitle(QTxt(t, kTxtCaption));
    auto* grid = new QGridLayout;
    body()->addLayout(grid);

    setPlacement(Placement::Centred, kTopBelowMainWindow, placeBy);
    addField(grid, 0, 1, kRuleStation, kTxtStation);
    // The station type shown comes from byte 9 of the block and changes when a valid status byte
    // is entered.
    type_ = new QLabel(Q(StationTypeText(t, block[9])));
    grid->addWidget(type_, 0, 2);
    auto* receiver = new QLabel(QTxt(t, kTxtReceiver));
    auto* sender = new QLabel(QTxt(t, kTxtSender));
    receiver->setObjectName("lblEmpf");
    sender->setObjectName("lblSend");
    grid->addWidget(receiver, 1, 1);
    grid->addWidget(sender, 1, 2);
    // Column 1 holds the receiver's values and column 2 the sender's; both share one caption text.
    addField(grid, 2, 1, kRuleReceiverBaud, kTxtBaud);
    addField(grid, 2, 2, kRuleSenderBaud, kTxtBaud);
    addField(grid, 3, 1, kRuleReceiverModulation, kTxtModulation);
    addField(grid, 3, 2, kRuleSenderModulation, kTxtModulation);
    addList(grid, 4, 1, "cbEHamm", kTxtHamming);
    addList(grid, 4, 2, "cbSHamm", kTxtHamming);
    addField(grid, 5, 1, kRuleTolerance, kTxtTolerance);
    addList(grid, 6, 1, "cbDf", kTxtDf);
    addField(grid, 7, 1, kRuleCommandTime, kTxtCommandTime);
    addField(grid, 8, 1, kRuleCycleTime, kTxtCycleTime);
    QLineEdit* sByte = addField(grid, 9, 1, kRuleStatusByte, kTxtStatusByte);

    // Writes a value as the rule formats it into the field named after that rule.
    const auto show = [this](const FieldRule& rule, int32_t value) {
        field(std::string(rule.name).c_str())->setText(Q(RuleText(av_, rule, value)));
    };
    // Decimal values are shown in tenths, rounded: 1.26 gives lround(12.6) = 13.
    const auto tenths = [](double v) { return static_cast<int32_t>(std::lround(v * 10)); };
    show(kRuleStation, start_.station);
    show(kRuleReceiverBaud, start_.eBaud);
    show(kRuleSenderBaud, start_.sBaud);
    show(kRuleReceiverModulation, tenths(start_.eMv));
    show(kRuleSenderModulation, tenths(start_.sMv));
    show(kRuleTolerance, start_.tol);
    show(kRuleCommandTime, tenths(start_.kUeb));
    show(kRuleCycleTime, tenths(start_.zUeb));
    sByte->setText(Q(start_.sByte));
    // The combo boxes are set straight from the indexes stored in start_.
    list("cbEHamm")->setCurrentIndex(start_.eHamm);
    list("cbSHamm")->setCurrentIndex(start_.sHamm);
    list("cbDf")->setCurrentIndex(start_.df);
    // Leaving the status byte field normalises it and updates the station type.
    connect(sByte, &QLineEdit::editingFinished, this, &StationParamsDialog::statusByteLeft);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton;
    ok->setObjectName("btnOK");
    SetButtonText(ok, t, kTxtSave);
    auto* cancel = new QPushButton;
    cancel->setObjectName("btnCancel");
    SetButtonText(cancel, t, kTxtCancel);
    auto* help = new QPushButton;
    help->setObjectName("btnHelp");
    SetButtonText(help, t, kTxtHelp);
    ConnectHelp(this, help, av_, kHelpContext);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    body()->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &StationParamsDialog::tryAccept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    watchControls();
}

QLineEdit* StationParamsDialog::addField(QGridLayout* grid, int row, int column, const FieldRule& rule, int text) {
    auto* e = new QLineEdit;
    checkEntry(e, rule, av_);
    // A receiver-column field gets its label in column 0; a sender-column field has no label and
    // gets the next text as its hint.
    if (column == 1) {
        auto* label = new QLabel;
        SetEntryLabel(label, e, av_.TxtList, text);
        grid->addWidget(label, row, 0);
    } else {
        SetHint(e, text + 1);
    }
    grid->addWidget(e, row, column);
    return e;
}

QComboBox* StationParamsDialog::addList(QGridLayout* grid, int row, int column, const char* name, int text) {
    auto* c = new QComboBox;
    c->setObjectName(name);
    // FillComboBox needs a label; for the sender column it fills a label on the stack that is
    // dropped on return, and the unused heap label is deleted.
    QLabel label;
    auto* shown = new QLabel;
    FillComboBox(c, column == 1 ? shown : &label, av_.TxtList, text);
    if (column == 1) grid->addWidget(shown, row, 0);
    else delete shown;
    grid->addWidget(c, row, column);
    return c;
}

QLineEdit* StationParamsDialog::field(const char* name) const { return findChild<QLineEdit*>(name); }
QComboBox* StationParamsDialog::list(const char* name) const { return findChild<QComboBox*>(name); }

StationParams StationParamsDialog::values() const {
    // A field that is no valid entry gets a value outside every range.
    const auto number = [this](const FieldRule& rule) -> int32_t {
        const EntryCheck c = CheckEntry(av_, rule, S(field(std::string(rule.name).c_str())->text()));
        return c.ok ? c.value : kNoNumber;
    };
    // Tenths are turned back into decimals: 13 gives 1.3, and an invalid entry gives −0.1.
    const auto decimal = [&number](const FieldRule& rule) { return number(rule) / 10.0; };
    // Starting from start_ keeps every value the dialog does not show as it was decoded.
    StationParams v = start_;
    v.station = number(kRuleStation);
    v.eBaud = number(kRuleReceiverBaud);
    v.sBaud = number(kRuleSenderBaud);
    v.eMv = decimal(kRuleReceiverModulation);
    v.sMv = decimal(kRuleSenderModulation);
    v.tol = number(kRuleTolerance);
    v.kUeb = decimal(kRuleCommandTime);
    v.zUeb = decimal(kRuleCycleTime);
    v.sByte = S(field("sfSByte")->text().trimmed());
    v.eHamm = list("cbEHamm")->currentIndex();
    v.sHamm = list("cbSHamm")->currentIndex();
    v.df = list("cbDf")->currentIndex();
    return v;
}

void StationParamsDialog::statusByteLeft() {
    QLineEdit* e = field("sfSByte");
    // The field is rewritten with its normalised form; only when that reads as a status byte is
    // the type label updated.
    e->setText(Q(StatusByteAfterExit(av_, S(e->text().trimmed()))));
    if (const std::optional<uint8_t> b = ReadStatusByte(av_, S(e->text()))) type_->setText(Q(StationTypeText(av_.TxtList, *b)));
}

void StationParamsDialog::tryAccept() {
    // The status byte is normalised and the type refreshed before the entries are checked.
    statusByteLeft();
    // The first field that is wrong takes the focus and says why; the dialog stays.
    if (!entriesValid()) return;
    result_ = StationBlockFromParams(av_, values());
    // If the values do not convert into a block, result_ stays empty and the dialog stays open.
    if (result_) accept();
}

}  // namespace vt8::ui
