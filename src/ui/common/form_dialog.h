#pragma once
// What every dialog of the program shares: a one-panel status bar at the
// bottom that shows the hint of the control with the focus, Enter moving on
// to the next control as Tab does, the focus remembered and given back next
// time, and its place beside the main window.
#include <QDialog>

#include "core/foundation/catalogue.h"

class QStatusBar;
class QVBoxLayout;

namespace vt8::ui {

class FormDialog : public QDialog {
    Q_OBJECT
public:
    // `mainWindow` places the dialog (may be null); `texts` are the hints' catalogue.
    FormDialog(QWidget* mainWindow, const TextList& texts);

    // Where the dialog's controls go, above the status bar.
    QVBoxLayout* body() const { return body_; }
    QStatusBar* hintBar() const { return hintBar_; }

    // The index of the control that had the focus last (0 = none), among
    // the dialog's focusable controls in tab order; kept in the edited record.
    int focusIndex() const { return focusIndex_; }
    // Gives the focus to control `index` when it is a valid, enabled, visible
    // control; anything else is ignored.
    void restoreFocus(int index);

    // Call once the controls are made: watches focus and keys of all of them.
    void watchControls();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QList<QWidget*> focusable() const;
    QWidget* mainWindow_;
    const TextList& texts_;
    QVBoxLayout* body_;
    QStatusBar* hintBar_;
    int focusIndex_ = 0;
    int pendingFocus_ = 0;
    bool placed_ = false;
};

// The left position of a dialog of width w beside the main window: its right
// edge, but never so far that the dialog leaves the screen.
int DialogLeft(const QWidget* mainWindow, int w);

}  // namespace vt8::ui
