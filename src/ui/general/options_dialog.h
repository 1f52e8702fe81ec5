#pragma once
// The options dialog (miOpt): the option switches as a check list.
#include "core/app/program.h"
#include "ui/common/form_dialog.h"

class QListWidget;
class QPushButton;

namespace vt8::ui {

class OptionsDialog : public FormDialog {
    Q_OBJECT
public:
    // Shows the first n switches of `opt` (n from catalogue text 1232); OK
    // writes them back, the others keep their values.
    OptionsDialog(QWidget* mainWindow, const TextList& texts, bool (&opt)[kOptionCount]);

    QListWidget* list() const { return list_; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }
    QPushButton* help() const { return help_; }

protected:
    void showEvent(QShowEvent* e) override;

private:
    void confirm();

    bool (&opt_)[kOptionCount];
    QWidget* mainWindow_;
    QListWidget* list_;
    QPushButton* ok_;
    QPushButton* cancel_;
    QPushButton* help_;
};

// miOpt: the dialog on the settings' switches; in every case a view rebuild
// with code 0. True on OK: the main window then applies the function-key
// shortcuts again.
bool OptionsCommand(QWidget* mainWindow, Program& p);

}  // namespace vt8::ui
