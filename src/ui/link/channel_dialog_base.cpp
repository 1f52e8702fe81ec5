/*
 * Holds the frame the channel parameter dialogs share. The constructor sets the placement, a
 * caption per channel and a tab widget; a subclass then adds pages through addPage, addPortRow and
 * addEmulatorRows and ends with finish, which adds the buttons and restores the stored page and
 * focus. Every edit goes to the copy bp_. accept commits the typed port and checks every entry.
 * Only then does it write the port, the emulator rows and the subclass's store() into the copy.
 */
#include "ui/link/channel_dialog_base.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/app/channel_parameters.h"
#include "core/foundation/conversions.h"
#include "core/link/channel_field_rules.h"
#include "ui/common/catalogue_controls.h"
#include "ui/common/qt_text.h"
#include "core/app/help_contexts.h"
#include "ui/help/help_window.h"

namespace vt8::ui {

namespace {
constexpr int kCaptionChannel1 = 652;
constexpr int kOkText = 676;
constexpr int kCancelText = 677;
constexpr int kHelpText = 678;
constexpr int kFunctionText = 884;
constexpr int kStationText = 600;
constexpr int kStationsPollingText = 603;
constexpr int kCycleText = 619;
constexpr int kCyclePollingText = 621;
constexpr int kTopBelowMainWindow = 50;
}  // namespace

ChannelDialogBase::ChannelDialogBase(QWidget* mainWindow, const Program& p, int channel, const T_BetriebsPar& bp,
                                     PortDevice device)
    : FormDialog(mainWindow, p.av.TxtList),
      p_(p),
      t_(p.av.TxtList),
      channel_(channel),
      bp_(bp),
      device_(std::move(device)) {
    setPlacement(Placement::Beside, kTopBelowMainWindow);
    // Text 652 captions channel 1, and the text after it captions channel 2.
    setWindowTitle(QTxt(t_, kCaptionChannel1 + (channel == 2 ? 1 : 0)));
    pages_ = new QTabWidget;
    body()->addWidget(pages_);
}

QGridLayout* ChannelDialogBase::addPage(int n) {
    auto* page = new QWidget;
    auto* grid = new QGridLayout(page);
    grid->setColumnStretch(1, 1);
    pages_->addTab(page, QTxt(t_, n));
    return grid;
}

void ChannelDialogBase::addPortRow(QGridLayout* grid, int n) {
    portBox_ = AddComboRow(grid, t_, n);
    portBox_->setEditable(true);
    portBox_->setInsertPolicy(QComboBox::NoInsert);
    portBox_->setMinimumContentsLength(18);
    FillPortBox(portBox_, t_, PortChoices(p_, channel_), bp_.cnr, device_);
    // The typed text becomes a port once the box is left (Enter moves on).
    connect(portBox_->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { CommitPortBox(portBox_, t_, device_); });
}

void ChannelDialogBase::addEmulatorRows(QGridLayout* grid) {
    // A nonzero vka switches the station and cycle rows to their polling labels, and the cycle
    // value between zykchk and zykpt; storeEmulatorRows makes the same choice.
    const bool polling = p_.ap.vka != 0;
    fkt_ = AddComboRow(grid, t_, kFunctionText);
    SelectIndex(fkt_, bp_.fkt);
    station_ = AddEntryRow(grid, t_, polling ? kStationsPollingText : kStationText);
    checkEntry(station_, kRuleStations, p_.av);
    station_->setText(Q(StationListText(bp_.st)).trimmed());
    cycle_ = AddEntryRow(grid, t_, polling ? kCyclePollingText : kCycleText);
    addChecked(cycle_, kRuleCycle, polling ? bp_.zykchk : bp_.zykpt);
    auto* label = new QLabel;
    list_ = new QComboBox;
    SetLabelText(label, t_, kSendListChoiceLabel);
    label->setBuddy(list_);
    for (const std::string& item : SendListChoiceItems(t_)) list_->addItem(Q(item));
    SetHint(list_, kGeneralHint);
    int32_t listnr = bp_.listnr;
    // A copy of listnr is passed, so bp_.listnr is not changed here; storeEmulatorRows later
    // writes the box's index.
    list_->setCurrentIndex(SelectStoredIndex(listnr, list_->count()));
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(list_, row, 1);
}

void ChannelDialogBase::addChecked(QLineEdit* e, const FieldRule& rule, int32_t value) {
    checkEntry(e, rule, p_.av);
    e->setText(Q(RuleText(p_.av, rule, value)));
}

int32_t ChannelDialogBase::checkedValue(const QLineEdit* e, const FieldRule& rule) const {
    // Only the value is taken, so the field must already have been checked, as accept does through
    // entriesValid.
    return CheckEntry(p_.av, rule, S(e->text())).value;
}

void ChannelDialogBase::finish(int32_t page, int32_t focus) {
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    ok_ = new QPushButton;
    cancel_ = new QPushButton;
    auto* help = new QPushButton;
    SetButtonText(ok_, t_, kOkText);
    SetButtonText(cancel_, t_, kCancelText);
    SetButtonText(help, t_, kHelpText);
    ConnectHelp(this, help, p_.av, kHelpChannel);
    // No button is default or auto-default, so Enter in a field does not press OK; in the port box
    // Enter only leaves the field.
    ok_->setDefault(false);
    ok_->setAutoDefault(false);
    cancel_->setAutoDefault(false);
    row->addWidget(ok_);
    row->addWidget(cancel_);
    row->addWidget(help);
    body()->addLayout(row);
    connect(ok_, &QPushButton::clicked, this, &ChannelDialogBase::accept);
    connect(cancel_, &QPushButton::clicked, this, &ChannelDialogBase::reject);
    watchControls();
    // The stored page is used only when it lies in range.
    if (page >= 0 && page < pages_->count()) pages_->setCurrentIndex(page);
    restoreFocus(focus);
}

void ChannelDialogBase::storeEmulatorRows() {
    // Outstations may carry function numbers above the list's last item.
    if (fkt_->currentIndex() != std::min<int32_t>(bp_.fkt, fkt_->count() - 1)) bp_.fkt = fkt_->currentIndex();
    ParseStationList(p_.av, S(station_->text()), bp_.st);
    if (p_.ap.vka != 0)
        bp_.zykchk = checkedValue(cycle_, kRuleCycle);
    else
        bp_.zykpt = checkedValue(cycle_, kRuleCycle);
    bp_.listnr = list_->currentIndex();
}

void ChannelDialogBase::accept() {
    // Commits text typed into the port box even when the box was not left before OK.
    if (portBox_) CommitPortBox(portBox_, t_, device_);
    // An invalid entry keeps the dialog open and leaves the copy unchanged.
    if (!entriesValid()) return;
    if (portBox_) bp_.cnr = PortOfBox(portBox_);
    storeEmulatorRows();
    store();
    FormDialog::accept();
}

}  // namespace vt8::ui
