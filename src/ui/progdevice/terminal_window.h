#pragma once
// The system terminal's window: what channel 1 receives is shown line by
// line, what is typed goes to the line (never into the memo itself).
#include <QDialog>

#include "core/progdevice/terminal.h"

class QPlainTextEdit;
class QTimer;

namespace vt8 {
struct Program;
}

namespace vt8::ui {

class TerminalWindow : public QDialog {
    Q_OBJECT
public:
    TerminalWindow(QWidget* mainWindow, Program& p);
    ~TerminalWindow() override;

    // The byte sink of channel 1 in mode 3.
    void receive(const uint8_t* bytes, size_t n);
    // Reads what channel 1's port holds (also run by the window's timer).
    void pollPort();

    QPlainTextEdit* memo() const { return memo_; }
    const Terminal& terminal() const { return term_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Program& p_;
    Terminal term_;
    QPlainTextEdit* memo_;
    QTimer* timer_;
};

}  // namespace vt8::ui
