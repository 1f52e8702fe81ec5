#pragma once
// The link-test window: a small window that stays on top, with one check box
// per fault of the send engine and emulator; each acts at once on the
// channel the window was opened for. Closing it switches every fault off.
#include "core/foundation/channel_records.h"
#include "core/foundation/catalogue.h"
#include "ui/common/form_dialog.h"

class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace vt8::ui {

class LinkTestWindow : public FormDialog {
    Q_OBJECT
public:
    LinkTestWindow(QWidget* mainWindow, const TextList& texts, T_ComVar& channel, int channelNumber);

    T_ComVar& channel() const { return channel_; }
    QListWidget* options() const { return options_; }
    QPushButton* exitButton() const { return exit_; }
    // Closed already, waiting to be deleted.
    bool isClosing() const { return closing_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    void optionChanged(QListWidgetItem* item);
    QWidget* mainWindow_;
    T_ComVar& channel_;
    QListWidget* options_;
    QPushButton* exit_;
    bool placed_ = false;
    bool closing_ = false;
};

}  // namespace vt8::ui
