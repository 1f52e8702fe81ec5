#pragma once
// The channel dialogs' tests: a main window to place them by, three
// pseudo-terminals behind port numbers 3, 4 and 5 for both channels, and a
// way to act inside a modal dialog while its command waits for it.
#include <QApplication>
#include <QDialog>
#include <QThread>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>

#include "platform/serial_port_io.h"
#include "support/pty_pair.h"
#include "support/settings_fixtures.h"
#include "ui/link/channel_commands.h"
#include "ui/ui_fixture.h"

namespace vt8::test {

class LinkDialogTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        Attach();
        main.setGeometry(100, 100, 600, 400);
        main.show();
    }

    // Ports and channel numbers after a language switch made a new program.
    void Attach() {
        p->com1.pCp = &port1;
        p->com2.pCp = &port2;
        p->ap.prot = 2;
        p->com1.bp.cnr = 3;
        p->com2.bp.cnr = 4;
        p->av.DataDir = dataDir.dir();  // the log going online writes
    }

    std::string DeviceOf(int32_t n) const {
        auto it = ptys.find(n);
        return it == ptys.end() ? std::string() : it->second->slavePath();
    }
    ui::PortDevice Devices() const {
        return [this](int32_t n) { return DeviceOf(n); };
    }

    // Runs the emulator command; `act` works the dialog while it is open
    // and must close it (a dialog left open is cancelled after it).
    template <class Dialog>
    bool Command(int channel, const std::function<void(Dialog&)>& act) {
        QTimer::singleShot(0, [act] {
            auto* d = qobject_cast<Dialog*>(QApplication::activeModalWidget());
            if (d) {
                QApplication::setActiveWindow(d);
                QApplication::processEvents();
                act(*d);
            }
            if (auto* still = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                if (d) ADD_FAILURE() << "the dialog stayed open";
                still->reject();
            }
        });
        return ui::EmulatorPortCommand(&main, *p, channel, Devices());
    }

    // Lets the pause after a confirmed dialog pass.
    void AwaitSwitch(int channel) {
        const QString name = QStringLiteral("vt8ChannelSwitch%1").arg(channel);
        for (int i = 0; i < 500 && main.findChild<QTimer*>(name); ++i) {
            QApplication::processEvents();
            QThread::msleep(10);
        }
        ASSERT_EQ(main.findChild<QTimer*>(name), nullptr) << "the channel was not reopened";
    }

    std::map<int32_t, std::unique_ptr<PtyPair>> ptys = [] {
        std::map<int32_t, std::unique_ptr<PtyPair>> m;
        for (int32_t n : {3, 4, 5}) m[n] = std::make_unique<PtyPair>();
        return m;
    }();
    platform::SerialPortIo port1{[this](int n) { return DeviceOf(n); }};
    platform::SerialPortIo port2{[this](int n) { return DeviceOf(n); }};
    testing::TempDir dataDir;
    QWidget main;
};

}  // namespace vt8::test
