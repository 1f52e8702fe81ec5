/*
 * Builds the parameter dialog for a channel in direct mode. The function page holds the emulator
 * rows, the receive and send stations, spikes and the modem-line changes as checks. The port page
 * holds the port, the line settings and the lock time. store() writes every control back into the
 * copy, including the current page and focus for the next opening.
 */
#include "ui/link/direct_port_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <algorithm>

#include "core/app/stored_parameters.h"
#include "core/link/channel_field_rules.h"
#include "core/link/line_choice.h"
#include "ui/common/catalogue_controls.h"

namespace vt8::ui {

namespace {
constexpr int kFunctionPage = 559;
constexpr int kPortPage = 560;
constexpr int kReceiveStationText = 217;
constexpr int kSendStationText = 222;
constexpr int kSpikesText = 609;
constexpr int kChangesLabel = 921;
constexpr int kChangesItems = 922;
constexpr int kPortText = 671;
constexpr int kBaudText = 655;
constexpr int kParityText = 891;
constexpr int kDataText = 899;
constexpr int kStopText = 906;
constexpr int kLockTimeText = 626;
// The modem lines reported, in the order of the list's items (DCD, DSR, CTS).
constexpr uint8_t kChangeBits[] = {0x80, 0x40, 0x20};

// Direction numbers outside 1 to 4 are clamped, so the index always falls in 0 to 3: 0 or below
// uses byte 0, and 7 uses byte 3.
int32_t StationByteIndex(int direction) { return std::clamp(direction, 1, 4) - 1; }
}  // namespace

DirectPortDialog::DirectPortDialog(QWidget* mainWindow, const Program& p, int channel, const T_BetriebsPar& bp,
                                   PortDevice device, bool lineBitsSelectable)
    : ChannelDialogBase(mainWindow, p, channel, bp, std::move(device)) {
    const T_ComVar& c = channel == 2 ? p.com2 : p.com1;
    QGridLayout* g = addPage(kFunctionPage);
    addEmulatorRows(g);
    receiveStation_ = AddComboRow(g, t_, kReceiveStationText);
    // The receive station byte is chosen by the channel's enr and the send one by se.snr; when
    // both name the same byte, store writes the send choice last and it wins.
    SelectIndex(receiveStation_, bp_.stvh[StationByteIndex(c.em.enr)]);
    sendStation_ = AddComboRow(g, t_, kSendStationText);
    SelectIndex(sendStation_, bp_.stvh[StationByteIndex(c.se.snr)]);
    spikes_ = AddComboRow(g, t_, kSpikesText);
    SelectIndex(spikes_, bp_.spik);
    auto* changesLabel = new QLabel;
    SetLabelText(changesLabel, t_, kChangesLabel);
    changes_ = new QListWidget;
    FillCheckList(changes_, t_, kChangesItems);
    // Only the first three items are bound to bits; any further items in the catalogue list are
    // not stored.
    for (int i = 0; i < changes_->count() && i < 3; ++i)
        changes_->item(i)->setCheckState((bp_.paend & kChangeBits[i]) ? Qt::Checked : Qt::Unchecked);
    // The height fits every row plus one row of slack and a few pixels for the frame.
    changes_->setMaximumHeight(changes_->sizeHintForRow(0) * (changes_->count() + 1) + 4);
    changesLabel->setBuddy(changes_);
    const int row = g->rowCount();
    g->addWidget(changesLabel, row, 0, Qt::AlignTop);
    g->addWidget(changes_, row, 1);
    g->setRowStretch(row + 1, 1);

    QGridLayout* l = addPage(kPortPage);
    addPortRow(l, kPortText);
    baud_ = AddComboRow(l, t_, kBaudText);
    SelectIndex(baud_, bp_.BaudI);
    parity_ = AddComboRow(l, t_, kParityText);
    SelectIndex(parity_, bp_.pari);
    data_ = AddComboRow(l, t_, kDataText);
    // Data bits map to the box by offset, so 5 is index 0 and 8 is index 3; stop bits 1 is index
    // 0.
    SelectIndex(data_, bp_.data - 5);
    stop_ = AddComboRow(l, t_, kStopText);
    SelectIndex(stop_, bp_.stop - 1);
    data_->setEnabled(lineBitsSelectable);
    stop_->setEnabled(lineBitsSelectable);
    lockTime_ = AddEntryRow(l, t_, kLockTimeText);
    addChecked(lockTime_, kRuleDirectLockTime, bp_.spzt);
    l->setRowStretch(l->rowCount(), 1);
    // The RTS function and the lead and lag times are not offered: they
    // pass through unchanged.
    finish(bp_.pgi, bp_.ilo);
}

void DirectPortDialog::store() {
    const T_ComVar& c = channel_ == 2 ? p_.com2 : p_.com1;
    bp_.stvh[StationByteIndex(c.em.enr)] = receiveStation_->currentIndex();
    bp_.stvh[StationByteIndex(c.se.snr)] = sendStation_->currentIndex();
    bp_.spik = static_cast<uint8_t>(spikes_->currentIndex());
    // Only the three reported bits are rebuilt and the other bits pass through: 0x1F with DSR
    // checked becomes 0x5F.
    auto paend = static_cast<uint8_t>(bp_.paend & ~(kChangeBits[0] | kChangeBits[1] | kChangeBits[2]));
    for (int i = 0; i < changes_->count() && i < 3; ++i)
        if (changes_->item(i)->checkState() == Qt::Checked) paend = static_cast<uint8_t>(paend | kChangeBits[i]);
    bp_.paend = paend;
    bp_.BaudI = baud_->currentIndex();
    // baud is taken from the catalogue's list at the chosen index, so BaudI and baud stay in step.
    bp_.baud = BaudFromList(t_, bp_.BaudI);
    bp_.pari = static_cast<uint8_t>(parity_->currentIndex());
    bp_.data = static_cast<uint8_t>(data_->currentIndex() + 5);
    bp_.stop = static_cast<uint8_t>(stop_->currentIndex() + 1);
    bp_.spzt = checkedValue(lockTime_, kRuleDirectLockTime);
    bp_.ilo = focusIndex();
    bp_.pgi = pages()->currentIndex();
}

}  // namespace vt8::ui
