/*
 * Runs a channel-1 tool window in a given protocol mode and restores the previous state when the
 * window finishes. RunOnChannel1 saves ap.prot, sets the tool's mode, opens channel 1, and only
 * then creates the window. The finished handler closes the channel, restores the saved mode and
 * runs the caller's callback. The two public functions differ only in the window class and the
 * mode.
 */
#include "ui/progdevice/tool_windows.h"

#include <QDialog>

#include "core/app/program.h"
#include "core/foundation/catalogue.h"
#include "core/link/channel.h"
#include "ui/progdevice/prog_device_window.h"
#include "ui/progdevice/terminal_window.h"

namespace vt8::ui {

namespace {

constexpr int kTxtNoPort = 1137;
constexpr int32_t kModeTerminal = 3;
constexpr int32_t kModeProgDevice = 4;

template <class Window>
QDialog* RunOnChannel1(QWidget* mainWindow, Program& p, int32_t mode, std::function<void()> closed) {
    // A port number of 0 means channel 1 has no port.
    if (p.com1.bp.cnr == 0) {
        p.host->notice(Txt(p.av.TxtList, kTxtNoPort), NoticeSymbol::Error, NoticeButtons::Ok);
        return nullptr;
    }
    const int32_t previous = p.ap.prot;
    p.ap.prot = mode;
    OpenChannel(p, p.com1);
    // If opening failed, the mode is restored at once and no window is made, so `closed` never
    // runs.
    if (!p.com1.se.open) {
        p.ap.prot = previous;
        return nullptr;
    }
    auto* w = new Window(mainWindow, p);
    // The window deletes itself after closing, so the returned pointer must not be kept past
    // finished.
    w->setAttribute(Qt::WA_DeleteOnClose);
    QObject::connect(w, &QDialog::finished, [&p, previous, closed = std::move(closed)](int) {
        CloseChannel(p, p.com1);
        p.ap.prot = previous;
        if (closed) closed();
    });
    w->open();
    return w;
}

}  // namespace

QDialog* OpenProgDeviceWindow(QWidget* mainWindow, Program& p, std::function<void()> closed) {
    return RunOnChannel1<ProgDeviceWindow>(mainWindow, p, kModeProgDevice, std::move(closed));
}

QDialog* OpenTerminalWindow(QWidget* mainWindow, Program& p, std::function<void()> closed) {
    return RunOnChannel1<TerminalWindow>(mainWindow, p, kModeTerminal, std::move(closed));
}

}  // namespace vt8::ui
