// Send from the telegram editor over a virtual cable: channel 1 and channel 2
// of one program on two pseudo-terminals whose far ends are joined, the
// engine driven from the Qt main loop as the desktop program drives it.
#include <poll.h>
#include <unistd.h>

#include <QApplication>
#include <QComboBox>
#include <QTest>
#include <chrono>

#include "core/app/host_dispatch.h"
#include "core/app/send_editing.h"
#include "core/send/send_objects.h"
#include "core/foundation/status_codes.h"
#include "core/link/channel.h"
#include "core/link/port_events.h"
#include "core/link/send_engine.h"
#include "platform/serial_port_io.h"
#include "support/pty_pair.h"
#include "ui/send/send_editor_commands.h"
#include "ui/send/send_telegram_editor.h"
#include "ui/send/send_editors_fixture.h"

namespace vt8::test {
namespace {

// Moves whatever waits on one master to the other.
void Relay(int from, int to) {
    uint8_t buf[512];
    pollfd ready{from, POLLIN, 0};
    while (poll(&ready, 1, 0) > 0 && (ready.revents & POLLIN)) {
        const ssize_t n = ::read(from, buf, sizeof buf);
        if (n <= 0) return;
        if (::write(to, buf, static_cast<size_t>(n)) != n) return;
    }
}

void ServePort(Program& p, T_ComVar& c, int fd) {
    pollfd ready{fd, POLLIN, 0};
    if (poll(&ready, 1, 0) > 0) OnReceivedData(p, c);
}

// Both channels of the program on two pseudo-terminals joined far end to far
// end, driven from the Qt main loop as the desktop program drives them.
class SendOverCable : public SendEditorTest {
protected:
    void SetUp() override {
        SendEditorTest::SetUp();
        p->com1.pCp = &port1;
        p->com2.pCp = &port2;
        for (T_ComVar* c : {&p->com1, &p->com2}) {
            c->bp.baud = 9600;
            c->bp.cnr = c == &p->com1 ? 1 : 2;
        }
        p->onLogged = [this](const T_Telegramm& te) { logged.push_back(te); };
        host.onMessage = [this](HostMessage m, intptr_t w, intptr_t l) { DispatchHostMessage(*p, m, w, l); };
        host.onTimer = [this](uint32_t id, intptr_t tag) { OnSenderTimer(*p, id, tag); };
        ASSERT_TRUE(OpenAllChannels(*p));
        ASSERT_TRUE(p->com1.se.open && p->com2.se.open);
        p->einst.online = true;
    }
    void TearDown() override { CloseAllChannels(*p); }

    // The first telegram logged in direction `ek`, or null.
    const T_Telegramm* Logged(int ek) const {
        for (const T_Telegramm& te : logged)
            if (te.ek == ek && te.ta == kTaTelegram) return &te;
        return nullptr;
    }

    // Runs the link until channel 2 has received a telegram (5 s at most).
    void AwaitReception() {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        auto nextTick = std::chrono::steady_clock::now();
        while (!Logged(3) && std::chrono::steady_clock::now() < end) {
            Relay(a.master(), b.master());
            Relay(b.master(), a.master());
            ServePort(*p, p->com1, port1.fd());
            ServePort(*p, p->com2, port2.fd());
            QApplication::processEvents();
            if (std::chrono::steady_clock::now() >= nextTick) {
                nextTick += std::chrono::milliseconds(55);
                ChannelTick(*p, p->com1);
                ChannelTick(*p, p->com2);
                ++p->av.Tick;
            }
            pollfd wait[2] = {{a.master(), POLLIN, 0}, {b.master(), POLLIN, 0}};
            poll(wait, 2, 2);
        }
    }

    PtyPair a;
    PtyPair b;
    // Port 1 is the first pseudo-terminal, port 2 the second.
    std::string Device(int n) const { return n == 1 ? a.slavePath() : n == 2 ? b.slavePath() : std::string(); }
    platform::SerialPortIo port1{[this](int n) { return Device(n); }};
    platform::SerialPortIo port2{[this](int n) { return Device(n); }};
    std::vector<T_Telegramm> logged;
};

TEST_F(SendOverCable, SendFromTheEditorReachesTheSecondChannel) {
    ui::SendTelegramEditor* e = ui::EditSendTelegramCommand(mainWindow.get(), *p, 3);
    ASSERT_NE(e, nullptr);
    e->sendNow();
    EXPECT_TRUE(host.shown.empty()) << (host.shown.empty() ? "" : host.shown[0].text);
    AwaitReception();
    const T_Telegramm* sent = Logged(2);
    const T_Telegramm* received = Logged(3);
    ASSERT_NE(sent, nullptr);
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(received->stat, kStatSound);
    EXPECT_EQ(received->lg, sent->lg);
    EXPECT_EQ(std::memcmp(received->b, sent->b, sent->lg), 0);
    e->storeAndClose();
}

TEST_F(SendOverCable, AfterBytesBitsAndBytesAgainSendPutsTheSameTelegramOnTheLine) {
    T_SeTe built = p->seTe.te[2];
    ASSERT_TRUE(TakeEnginePayload(*p, built));
    ui::SendTelegramEditor* e = ui::EditSendTelegramCommand(mainWindow.get(), *p, 3);
    e->show();
    QApplication::setActiveWindow(e);
    e->typeList()->setFocus();
    for (Qt::Key k : {Qt::Key_End, Qt::Key_Backtab, Qt::Key_Up, Qt::Key_Backtab, Qt::Key_Down}) {
        QTest::keyClick(QApplication::focusWidget(), k);
        QApplication::processEvents();
    }
    ASSERT_EQ(e->typeList()->currentIndex(), kTypeBytes);
    e->sendNow();
    AwaitReception();
    const T_Telegramm* received = Logged(3);
    ASSERT_NE(received, nullptr);
    EXPECT_EQ(received->stat, kStatSound) << "no frame error at the peer";
    ASSERT_EQ(received->lg, built.anz / 8);
    EXPECT_EQ(std::memcmp(received->b, built.daten, static_cast<size_t>(received->lg)), 0);
    e->storeAndClose();
}

}  // namespace
}  // namespace vt8::test
