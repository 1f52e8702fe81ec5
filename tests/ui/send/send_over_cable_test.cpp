// Send from the telegram editor over a virtual cable: channel 1 and channel 2
// of one program on two pseudo-terminals whose far ends are joined, the
// engine driven from the Qt main loop as the desktop program drives it.
#include <poll.h>
#include <unistd.h>

#include <QApplication>
#include <chrono>

#include "core/app/host_dispatch.h"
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

using SendOverCable = SendEditorTest;

TEST_F(SendOverCable, SendFromTheEditorReachesTheSecondChannel) {
    PtyPair a;
    PtyPair b;
    platform::PortMap map;
    map.apply("1=" + a.slavePath() + ",2=" + b.slavePath(), ',', "test");
    platform::SerialPortIo port1(map);
    platform::SerialPortIo port2(map);
    p->com1.pCp = &port1;
    p->com2.pCp = &port2;
    for (T_ComVar* c : {&p->com1, &p->com2}) {
        c->bp.baud = 9600;
        c->bp.cnr = c == &p->com1 ? 1 : 2;
    }
    std::vector<T_Telegramm> logged;
    p->onLogged = [&](const T_Telegramm& te) { logged.push_back(te); };
    host.onMessage = [this](HostMessage m, intptr_t w, intptr_t l) { DispatchHostMessage(*p, m, w, l); };
    host.onTimer = [this](uint32_t id, intptr_t tag) { OnSenderTimer(*p, id, tag); };
    ASSERT_TRUE(OpenAllChannels(*p));
    ASSERT_TRUE(p->com1.se.open && p->com2.se.open);
    p->einst.online = true;

    ui::SendTelegramEditor* e = ui::EditSendTelegramCommand(mainWindow.get(), *p, 3);
    ASSERT_NE(e, nullptr);
    e->sendNow();
    EXPECT_TRUE(host.shown.empty()) << (host.shown.empty() ? "" : host.shown[0].text);

    auto received = [&] {
        for (const T_Telegramm& te : logged)
            if (te.ek == 3 && te.ta == kTaTelegram) return &te;
        return static_cast<const T_Telegramm*>(nullptr);
    };
    auto sent = [&] {
        for (const T_Telegramm& te : logged)
            if (te.ek == 2 && te.ta == kTaTelegram) return &te;
        return static_cast<const T_Telegramm*>(nullptr);
    };
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    auto nextTick = std::chrono::steady_clock::now();
    while (!received() && std::chrono::steady_clock::now() < end) {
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
    ASSERT_NE(sent(), nullptr);
    ASSERT_NE(received(), nullptr);
    EXPECT_EQ(received()->stat, kStatSound);
    EXPECT_EQ(received()->lg, sent()->lg);
    EXPECT_EQ(std::memcmp(received()->b, sent()->b, sent()->lg), 0);
    e->storeAndClose();
    CloseAllChannels(*p);
}

}  // namespace
}  // namespace vt8::test
