#include "ui/link/channel_dialog_base.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QAbstractItemView>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "core/app/channel_parameters.h"
#include "core/foundation/conversions.h"
#include "core/foundation/text_format.h"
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
constexpr int kNotAllowedText = 1431;
constexpr int32_t kMaxCycle = 1000000;
constexpr int kTopBelowMainWindow = 50;
}  // namespace

ChannelDialogBase::ChannelDialogBase(QWidget* mainWindow, const Program& p, int channel, const T_BetriebsPar& bp,
                                     PortDevice device)
    : FormDialog(mainWindow, p.av.TxtList),
      p_(p),
      t_(p.av.TxtList),
      channel_(channel),
      bp_(bp),
      device_(std::move(device)),
      mainWindow_(mainWindow) {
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
    const bool polling = p_.ap.vka != 0;
    fkt_ = AddComboRow(grid, t_, kFunctionText);
    SelectIndex(fkt_, bp_.fkt);
    station_ = AddEntryRow(grid, t_, polling ? kStationsPollingText : kStationText);
    station_->setText(Q(StationListText(bp_.st)).trimmed());
    cycle_ = AddEntryRow(grid, t_, polling ? kCyclePollingText : kCycleText);
    addRanged(cycle_, 0, kMaxCycle, polling ? bp_.zykchk : bp_.zykpt);
    auto* label = new QLabel;
    list_ = new QComboBox;
    SetLabelText(label, t_, kSendListChoiceLabel);
    label->setBuddy(list_);
    for (const std::string& item : SendListChoiceItems(t_)) list_->addItem(Q(item));
    SetHint(list_, kGeneralHint);
    int32_t listnr = bp_.listnr;
    list_->setCurrentIndex(SelectStoredIndex(listnr, list_->count()));
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(list_, row, 1);
}

void ChannelDialogBase::addRanged(QLineEdit* e, int32_t low, int32_t high, int32_t value) {
    e->setText(QString::number(value));
    ranged_.push_back({e, low, high});
}

int32_t ChannelDialogBase::rangedValue(const QLineEdit* e) const {
    int32_t v = 0;
    for (const RangedField& f : ranged_)
        if (f.edit == e) ReadRanged(f, v);
    return v;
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
    ok_->setDefault(false);
    ok_->setAutoDefault(false);
    cancel_->setAutoDefault(false);
    row->addWidget(ok_);
    row->addWidget(cancel_);
    row->addWidget(help);
    body()->addLayout(row);
    connect(ok_, &QPushButton::clicked, this, &ChannelDialogBase::accept);
    connect(cancel_, &QPushButton::clicked, this, &ChannelDialogBase::reject);
    // A list's drop-down is made on first use; made now, the controls'
    // indices (the remembered focus) are the same at every opening.
    for (QComboBox* box : findChildren<QComboBox*>()) box->view();
    watchControls();
    if (page >= 0 && page < pages_->count()) pages_->setCurrentIndex(page);
    restoreFocus(focus);
}

bool ChannelDialogBase::valid() {
    QLineEdit* bad = nullptr;
    for (const RangedField& f : ranged_) {
        int32_t v = 0;
        const bool ok = ReadRanged(f, v);
        MarkInvalid(f.edit, !ok);
        if (!ok && !bad) bad = f.edit;
    }
    if (station_) {
        const bool ok = ParseStationList(p_.av, S(station_->text()), stations_);
        MarkInvalid(station_, !ok);
        if (!ok && !bad) bad = station_;
    }
    if (!bad) return true;
    for (int i = 0; i < pages_->count(); ++i)
        if (pages_->widget(i)->isAncestorOf(bad)) pages_->setCurrentIndex(i);
    bad->setFocus(Qt::OtherFocusReason);
    bad->selectAll();
    hintBar()->showMessage(Q(FormatText(Txt(t_, kNotAllowedText), {Txt(t_, HintOf(bad))})));
    return false;
}

void ChannelDialogBase::storeEmulatorRows() {
    // Outstations may carry function numbers above the list's last item.
    if (fkt_->currentIndex() != std::min<int32_t>(bp_.fkt, fkt_->count() - 1)) bp_.fkt = fkt_->currentIndex();
    bp_.st = stations_;
    if (p_.ap.vka != 0)
        bp_.zykchk = rangedValue(cycle_);
    else
        bp_.zykpt = rangedValue(cycle_);
    bp_.listnr = list_->currentIndex();
}

void ChannelDialogBase::accept() {
    if (portBox_) CommitPortBox(portBox_, t_, device_);
    if (!valid()) return;
    if (portBox_) bp_.cnr = PortOfBox(portBox_);
    storeEmulatorRows();
    store();
    FormDialog::accept();
}

void ChannelDialogBase::showEvent(QShowEvent* event) {
    FormDialog::showEvent(event);
    if (placed_ || !mainWindow_) return;
    placed_ = true;
    move(x(), mainWindow_->frameGeometry().top() + kTopBelowMainWindow);
}

}  // namespace vt8::ui
