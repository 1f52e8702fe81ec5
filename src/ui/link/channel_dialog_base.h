#pragma once
// The frame both channel parameter dialogs share: caption per channel, pages,
// the emulator rows (function, stations, cycle, list), the port box, the
// buttons, and OK that closes only when every entry is valid. Each dialog
// works on a copy of the channel's parameters; result() is that copy.
#include "core/app/program.h"
#include "ui/common/form_dialog.h"
#include "ui/link/channel_form_parts.h"

class QComboBox;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace vt8::ui {

class ChannelDialogBase : public FormDialog {
    Q_OBJECT
public:
    ChannelDialogBase(QWidget* mainWindow, const Program& p, int channel, const T_BetriebsPar& bp,
                      PortDevice device);

    const T_BetriebsPar& result() const { return bp_; }
    QTabWidget* pages() const { return pages_; }
    QComboBox* portBox() const { return portBox_; }
    QLineEdit* stationField() const { return station_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

    void accept() override;

protected:
    // A new page of the tab widget, captioned with text n, with a grid.
    QGridLayout* addPage(int n);
    void addPortRow(QGridLayout* grid, int n);
    // Function, station numbers, cycle time, list choice.
    void addEmulatorRows(QGridLayout* grid);
    // A field checked by `rule`, showing `value`.
    void addChecked(QLineEdit* e, const FieldRule& rule, int32_t value);
    // Buttons, watched controls, page and focus as stored.
    void finish(int32_t page, int32_t focus);
    // The fields into the copy once all are valid.
    virtual void store() = 0;
    void storeEmulatorRows();
    // The value of a checked field (valid once accept() has checked it).
    int32_t checkedValue(const QLineEdit* e, const FieldRule& rule) const;

    const Program& p_;
    const TextList& t_;
    int channel_;
    T_BetriebsPar bp_;
    PortDevice device_;

private:
    QTabWidget* pages_;
    QComboBox* portBox_ = nullptr;
    QComboBox* fkt_ = nullptr;
    QLineEdit* station_ = nullptr;
    QLineEdit* cycle_ = nullptr;
    QComboBox* list_ = nullptr;
    QPushButton* ok_ = nullptr;
    QPushButton* cancel_ = nullptr;
};

}  // namespace vt8::ui
