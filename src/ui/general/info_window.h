#pragma once
// The info window (miVersion): the program's version, its notice and two
// catalogue texts in a list.
#include <QDialog>

#include "core/app/program.h"

class QListWidget;
class QPushButton;

namespace vt8::ui {

class InfoWindow : public QDialog {
    Q_OBJECT
public:
    InfoWindow(QWidget* mainWindow, const TextList& texts);

    QListWidget* list() const { return list_; }
    QPushButton* okButton() const { return ok_; }

protected:
    void keyPressEvent(QKeyEvent* e) override;
    void showEvent(QShowEvent* e) override;

private:
    QWidget* mainWindow_;
    QListWidget* list_;
    QPushButton* ok_;
    bool placed_ = false;
};

// miVersion: the window, then a view rebuild with code 0.
void InfoCommand(QWidget* mainWindow, Program& p);

}  // namespace vt8::ui
