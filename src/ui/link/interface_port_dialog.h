#pragma once
// The channel parameters in the interface modes: port and emulator function
// on the first page; on the second the line interface's parameters of the
// sender and the two receivers, one column each.
#include <array>

#include "core/app/help_contexts.h"
#include "ui/link/channel_dialog_base.h"

namespace vt8::ui {

class InterfacePortDialog : public ChannelDialogBase {
    Q_OBJECT
public:
    static constexpr int kHelpContext = kHelpChannel;

    // Columns in the order shown.
    enum Column { kSender = 0, kReceiver1 = 1, kReceiver2 = 2 };

    InterfacePortDialog(QWidget* mainWindow, const Program& p, int channel, const T_BetriebsPar& bp,
                        PortDevice device);

    QLineEdit* baudField(Column c) const { return cols_[c].baud; }
    QComboBox* modulationBox(Column c) const { return cols_[c].modulation; }
    QComboBox* hammingBox(Column c) const { return cols_[c].hamming; }
    QLineEdit* lockTimeField(Column c) const { return cols_[c].lockTime; }
    QLineEdit* toleranceField(Column c) const { return cols_[c].tolerance; }

protected:
    void store() override;

private:
    struct ColumnControls {
        QLineEdit* baud = nullptr;
        QComboBox* modulation = nullptr;
        QComboBox* hamming = nullptr;
        QComboBox* stationByte = nullptr;
        QLineEdit* lockTime = nullptr;
        QComboBox* flank = nullptr;
        QLineEdit* tolerance = nullptr;  // receivers only
        QLineEdit* df = nullptr;         // receivers only
    };
    void proposeLockTime(int column);
    std::array<ColumnControls, 3> cols_;
};

}  // namespace vt8::ui
