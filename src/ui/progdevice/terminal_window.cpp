/*
 * Shows what channel 1's port receives in a memo and sends each typed character to the port
 * instead of the memo. Bytes arrive two ways: through the program's onTerminalByte hook, which is
 * set in the constructor and cleared in the destructor, and through a 20 ms timer that reads the
 * port directly. Both paths feed receive, which passes each byte through the Terminal state and
 * appends the resulting text to the memo. The event filter on the memo turns key presses that
 * carry text into TerminalKey calls.
 */
#include "ui/progdevice/terminal_window.h"

#include <QFontDatabase>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTimer>
#include <QVBoxLayout>

#include "core/app/program.h"
#include "core/link/line_control.h"
#include "core/foundation/port_io.h"
#include "ui/common/catalogue_controls.h"
#include "ui/common/qt_text.h"
#include "ui/progdevice/window_place.h"
#include "core/app/help_contexts.h"
#include "ui/help/help_window.h"

namespace vt8::ui {

namespace {

constexpr int kHelpContext = kHelpTerminal;
constexpr int kTxtCaption = 187;
constexpr int kTxtExit = 1252;
constexpr int kTxtHelp = 678;
// Poll period. With at most 16 reads of 512 bytes per tick, one tick takes in up to 8192 bytes.
constexpr int kPollMs = 20;

}  // namespace

TerminalWindow::TerminalWindow(QWidget* mainWindow, Program& p) : QDialog(mainWindow), p_(p) {
    const TextList& t = p.av.TxtList;
    setWindowTitle(QTxt(t, kTxtCaption));
    auto* layout = new QVBoxLayout(this);
    memo_ = new QPlainTextEdit;
    memo_->setObjectName("mem");
    memo_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // The memo drops its oldest blocks beyond the terminal's line limit, so its text cannot grow
    // without bound.
    memo_->setMaximumBlockCount(static_cast<int>(kTerminalMaxLines));
    memo_->setUndoRedoEnabled(false);
    // Key presses reach eventFilter first, so typing goes to the port and never edits the memo.
    memo_->installEventFilter(this);
    layout->addWidget(memo_);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* help = new QPushButton;
    SetButtonText(help, t, kTxtHelp);
    help->setAutoDefault(false);
    ConnectHelp(this, help, p.av, kHelpContext);
    auto* exit = new QPushButton;
    exit->setObjectName("btnExit");
    SetButtonText(exit, t, kTxtExit);
    exit->setAutoDefault(false);
    buttons->addWidget(help);
    buttons->addWidget(exit);
    layout->addLayout(buttons);
    connect(exit, &QPushButton::clicked, this, &QDialog::accept);
    resize(640, 400);
    PlaceToolWindow(this, mainWindow);

    // The hook captures this, which is why the destructor sets it back to null.
    p_.onTerminalByte = [this](uint8_t b) { receive(&b, 1); };
    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, &TerminalWindow::pollPort);
    timer_->start(kPollMs);
    memo_->setFocus();
}

TerminalWindow::~TerminalWindow() { p_.onTerminalByte = nullptr; }

void TerminalWindow::pollPort() {
    PortIo* port = p_.com1.pCp;
    // With no port, or a closed one, there is nothing to read and the tick ends.
    if (!port || !port->isOpen()) return;
    uint8_t block[512];
    // Bounded, so that a talkative device never holds the window.
    for (int i = 0; i < 16; ++i) {
        const PortReadResult r = port->read(block, sizeof block);
        receive(block, r.count);
        // A short read means the port is empty for now, and a loss report also ends the tick. A
        // full block may have more behind it, so the loop reads again.
        if (r.count < sizeof block || r.lost) return;
    }
}

void TerminalWindow::receive(const uint8_t* bytes, size_t n) {
    // When nothing was read, the memo and the receive LED are left untouched.
    if (n == 0) return;
    QString added;
    for (size_t i = 0; i < n; ++i) {
        const size_t lines = term_.lines.size();
        // The line count and last line's length before the byte, so that the byte's effect can be
        // classified.
        const size_t before = term_.lines.back().size();
        TerminalReceiveByte(term_, bytes[i]);
        const std::string& last = term_.lines.back();
        // A newline, a last line that got shorter, or a changed line count appends a line break
        // and the whole new last line. Otherwise only the grown tail is appended: with before = 5
        // and six characters now, last.substr(5) is added.
        if (bytes[i] == '\n' || last.size() < before || term_.lines.size() != lines) added += '\n' + Q(last);
        else added += Q(last.substr(before));
    }
    // Inserted at the caret, after a selection, which stays.
    QTextCursor c = memo_->textCursor();
    // Inserting through a copy of the cursor leaves the user's own selection in place.
    QTextCursor at = c;
    at.setPosition(c.selectionEnd());
    at.insertText(added);
    memo_->ensureCursorVisible();
    // Marks reception on channel 1's receive LED.
    LedOn(p_.com1.LedR);
}

bool TerminalWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == memo_ && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (text.isEmpty()) return false;  // arrows, page keys move in the memo
        PortIo* port = p_.com1.pCp;
        // A key whose text holds several characters sends each one separately. Without a port the
        // key is still swallowed.
        for (const char32_t c : text.toUcs4()) {
            if (port) TerminalKey(*port, p_.com1.LedT, c);
        }
        // Returning true keeps the key out of the memo.
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

}  // namespace vt8::ui
