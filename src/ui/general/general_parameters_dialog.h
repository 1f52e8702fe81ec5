#pragma once
// The general parameters dialog (miAllg) and the command that runs it and
// takes its outcome.
#include "core/app/general_parameters.h"
#include "ui/common/form_dialog.h"

class QComboBox;
class QLineEdit;
class QPushButton;

namespace vt8::ui {

class RangeField;

class GeneralParametersDialog : public FormDialog {
    Q_OBJECT
public:
    // Edits `edit` (a copy of the general parameters and the data directory);
    // OK writes it back once every field is valid.
    GeneralParametersDialog(QWidget* mainWindow, Program& p, GeneralParamsEdit& edit);

    QComboBox* protocol() const { return prot_; }
    QComboBox* trafficType() const { return vka_; }
    RangeField* fullScale8() const { return mw8_; }
    RangeField* fullScale11() const { return mw11_; }
    RangeField* logSize() const { return maxLog_; }
    QLineEdit* dataDirectory() const { return dir_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void confirm();
    bool checkDirectory(std::string& dir);
    void browse();

    Program& p_;
    GeneralParamsEdit& edit_;
    QWidget* mainWindow_;
    QComboBox* prot_;
    QComboBox* vka_;
    QComboBox* daabg_;
    QComboBox* ueb17_;
    RangeField* mw8_;
    RangeField* mw11_;
    RangeField* maxLog_;
    QLineEdit* dir_;
    QPushButton* ok_;
    QPushButton* cancel_;
};

// What the general parameters command did, for what only the main window can do.
struct GeneralParametersOutcome {
    bool confirmed = false;
    GeneralParamsResult result = GeneralParamsResult::Unchanged;
    // When result is ToolRunning, tool.mode is 3 (terminal) or 4
    // (programming device): the main window opens that tool's window on
    // channel 1 and calls EndToolMode(p, tool) when it closes, which puts
    // the previous protocol mode back.
    ToolRun tool;
};

// miAllg: the dialog on a copy of the general parameters and the data
// directory; on OK the outcome is taken (the settings go through `storage`
// when the data directory moved); on Cancel a view rebuild with code 0.
GeneralParametersOutcome GeneralParametersCommand(QWidget* mainWindow, Program& p, SettingsStorage& storage);

}  // namespace vt8::ui
