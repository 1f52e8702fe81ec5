/*
 * Builds the interface-mode channel dialog: a function page with the port and emulator rows, and a
 * grid page with one column each for the sender and the two receivers. kGroupOf and kStationByteOf
 * tie every column to one group of bp_.pdm and one entry of bp_.stvh. The constructor fills each
 * control from bp_, then connects baud and modulation changes to proposeLockTime, which rewrites
 * that column's lock-time field. store() writes every column back through the same two tables,
 * together with the current page and focus index that the constructor passes to finish().
 */
#include "ui/link/interface_port_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "core/app/channel_parameters.h"
#include "core/foundation/conversions.h"
#include "core/link/channel_field_rules.h"
#include "ui/common/catalogue_controls.h"
#include "ui/common/qt_text.h"

namespace vt8::ui {

namespace {
constexpr int kFunctionPage = 562;
constexpr int kInterfacePage = 563;
constexpr int kColumnHeadings = 564;  // sender, receiver 1, receiver 2
constexpr int kPortText = 717;
constexpr int kBaudText = 720;
constexpr int kModulationText = 723;
constexpr int kHammingText = 737;
constexpr int kStationByteText = 744;
constexpr int kLockTimeText = 754;
constexpr int kFlankText = 749;
constexpr int kToleranceText = 757;
constexpr int kDfText = 760;

// Elements of a bp.pdm group.
enum PdmField { kBaud = 0, kModulation = 1, kHamming = 2, kLockTime = 3, kFlank = 4, kTolerance = 5, kDf = 6 };
// The pdm group and the station byte entry (direction - 1) of each column.
constexpr int kGroupOf[3] = {1, 0, 2};
// Same mapping as kGroupOf: the sender column uses index 1, receiver 1 uses index 0 and receiver 2
// uses index 2.
constexpr int kStationByteOf[3] = {1, 0, 2};
}  // namespace

InterfacePortDialog::InterfacePortDialog(QWidget* mainWindow, const Program& p, int channel, const T_BetriebsPar& bp,
                                         PortDevice device)
    : ChannelDialogBase(mainWindow, p, channel, bp, std::move(device)) {
    QGridLayout* f = addPage(kFunctionPage);
    addPortRow(f, kPortText);
    addEmulatorRows(f);
    f->setRowStretch(f->rowCount(), 1);

    QGridLayout* g = addPage(kInterfacePage);
    for (int c = 0; c < 3; ++c) {
        auto* heading = new QLabel;
        SetLabelText(heading, t_, kColumnHeadings + c);
        g->addWidget(heading, 0, c + 1);
    }
    int row = 1;
    // One row of three entry fields (or two, for the receivers only).
    auto entryRow = [&](int n, QLineEdit* ColumnControls::*field, PdmField element, const FieldRule (&rules)[3]) {
        // A rule set whose sender entry has an empty name gets no sender field, and the loop
        // starts at column 1; cols_[0] keeps a null pointer for that field, which store() tests
        // for tolerance and df before reading them.
        const bool withSender = !rules[kSender].name.empty();
        auto* label = new QLabel;
        g->addWidget(label, row, 0);
        SetLabelText(label, t_, n);
        for (int c = withSender ? 0 : 1; c < 3; ++c) {
            auto* e = new QLineEdit;
            SetEntryLabel(nullptr, e, t_, n);
            // The first field created becomes the label's buddy, so the label's shortcut reaches
            // the leftmost field in the row.
            if (!label->buddy()) label->setBuddy(e);
            // The starting value comes from the column's pdm group via kGroupOf; store() reads the
            // field back with the same per-column rule.
            addChecked(e, rules[c], bp_.pdm[kGroupOf[c]][element]);
            // The pointer to member selects the slot, so for example &ColumnControls::baud fills
            // cols_[c].baud for each column shown.
            cols_[c].*field = e;
            g->addWidget(e, row, c + 1);
        }
        ++row;
    };
    auto comboRow = [&](int n, QComboBox* ColumnControls::*field, auto value) {
        auto* label = new QLabel;
        g->addWidget(label, row, 0);
        for (int c = 0; c < 3; ++c) {
            auto* box = new QComboBox;
            // Only column 0 is given the row label, so each label names the sender's box; every
            // row has all three boxes.
            FillComboBox(box, c == 0 ? label : nullptr, t_, n);
            SelectIndex(box, value(c));
            cols_[c].*field = box;
            g->addWidget(box, row, c + 1);
        }
        ++row;
    };
    // Builds a per-column reader for one pdm element; for example, pdmValue(kHamming)(0) reads
    // bp_.pdm[1][kHamming], the sender's group.
    auto pdmValue = [this](PdmField e) { return [this, e](int c) { return bp_.pdm[kGroupOf[c]][e]; }; };
    entryRow(kBaudText, &ColumnControls::baud, kBaud, kRulePdmBaud);
    comboRow(kModulationText, &ColumnControls::modulation, pdmValue(kModulation));
    comboRow(kHammingText, &ColumnControls::hamming, pdmValue(kHamming));
    // The station byte row reads bp_.stvh instead of a pdm group, using kStationByteOf to pick the
    // entry.
    comboRow(kStationByteText, &ColumnControls::stationByte, [this](int c) { return bp_.stvh[kStationByteOf[c]]; });
    entryRow(kLockTimeText, &ColumnControls::lockTime, kLockTime, kRulePdmLockTime);
    comboRow(kFlankText, &ColumnControls::flank, pdmValue(kFlank));
    entryRow(kToleranceText, &ColumnControls::tolerance, kTolerance, kRulePdmTolerance);
    entryRow(kDfText, &ColumnControls::df, kDf, kRulePdmDf);
    g->setRowStretch(row, 1);

    // Connected only now: opening the dialog keeps the stored lock times.
    for (int c = 0; c < 3; ++c) {
        // Each lambda captures its column index, so a change replaces only that column's lock
        // time.
        connect(cols_[c].baud, &QLineEdit::textChanged, this, [this, c] { proposeLockTime(c); });
        connect(cols_[c].modulation, &QComboBox::currentIndexChanged, this, [this, c] { proposeLockTime(c); });
    }
    finish(bp_.pdmpgi, bp_.pdmilo);
}

// Baud text that does not parse counts as 0; the proposed time overwrites anything typed in the
// column's lock-time field.
void InterfacePortDialog::proposeLockTime(int column) {
    const ColumnControls& c = cols_[column];
    const int32_t baud = ParseInt(S(c.baud->text())).value_or(0);
    const int32_t t = ProposedLockTime(baud, c.modulation->currentIndex(), column == kSender);
    c.lockTime->setText(QString::number(t));
}

// Writes to the same pdm group and stvh entry that the constructor read, so a column's values go
// back where they came from.
void InterfacePortDialog::store() {
    for (int c = 0; c < 3; ++c) {
        const ColumnControls& k = cols_[c];
        int32_t* pdm = bp_.pdm[kGroupOf[c]];
        pdm[kBaud] = checkedValue(k.baud, kRulePdmBaud[c]);
        pdm[kModulation] = k.modulation->currentIndex();
        pdm[kHamming] = k.hamming->currentIndex();
        pdm[kLockTime] = checkedValue(k.lockTime, kRulePdmLockTime[c]);
        pdm[kFlank] = k.flank->currentIndex();
        if (k.tolerance) pdm[kTolerance] = checkedValue(k.tolerance, kRulePdmTolerance[c]);
        if (k.df) pdm[kDf] = checkedValue(k.df, kRulePdmDf[c]);
        bp_.stvh[kStationByteOf[c]] = k.stationByte->currentIndex();
    }
    // The focus index and page written here are the values the constructor hands to finish() on
    // the next opening.
    bp_.pdmilo = focusIndex();
    bp_.pdmpgi = pages()->currentIndex();
}

}  // namespace vt8::ui
