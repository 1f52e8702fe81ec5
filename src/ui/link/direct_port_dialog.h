#pragma once
// The channel parameters in direct mode: emulator function and stations on
// the first page, the port and its line settings on the second.
#include "core/app/help_contexts.h"
#include "ui/link/channel_dialog_base.h"

class QListWidget;

namespace vt8::ui {

class DirectPortDialog : public ChannelDialogBase {
    Q_OBJECT
public:
    static constexpr int kHelpContext = kHelpChannel;

    // `lineBitsSelectable` enables the data-bit and stop-bit boxes.
    DirectPortDialog(QWidget* mainWindow, const Program& p, int channel, const T_BetriebsPar& bp,
                     PortDevice device, bool lineBitsSelectable);

    QComboBox* baudBox() const { return baud_; }
    QComboBox* parityBox() const { return parity_; }
    QComboBox* dataBox() const { return data_; }
    QComboBox* stopBox() const { return stop_; }
    QLineEdit* lockTimeField() const { return lockTime_; }
    QListWidget* changesList() const { return changes_; }

protected:
    void store() override;

private:
    QComboBox* receiveStation_;
    QComboBox* sendStation_;
    QComboBox* spikes_;
    QListWidget* changes_;
    QComboBox* baud_;
    QComboBox* parity_;
    QComboBox* data_;
    QComboBox* stop_;
    QLineEdit* lockTime_;
};

}  // namespace vt8::ui
