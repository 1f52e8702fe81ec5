#pragma once
// What the fault tests share: a program started as the hosts start it, a main
// loop that serves its ports (memory ports, or real serial devices through a
// port map), and the look a later run takes at a log file.
#include <gtest/gtest.h>
#include <poll.h>
#include <unistd.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_fixture.h"
#include "core/app/online_state.h"
#include "core/link/channel.h"
#include "core/link/port_events.h"
#include "core/log/log_file.h"
#include "core/log/log_reader.h"
#include "core/log/program_reader.h"
#include "log/log_fixtures.h"
#include "platform/serial_port_io.h"
#include "support/link_fixture.h"

namespace vt8::test {

class FaultTest : public AppTest {
protected:
    // Started, with the channels' port numbers 1 and 2 (0 = unused) and online.
    void StartOnline(int cnr1, int cnr2) {
        StartRunning();
        p->com1.bp.cnr = cnr1;
        p->com2.bp.cnr = cnr2;
        GoOnline(*p);
        ASSERT_TRUE(p->einst.online);
        host.notices.clear();
    }

    // Both channels on real serial ports; `ports` maps numbers to devices
    // ("1=/dev/pts/3,2=/dev/pts/4").
    void UseSerialPorts(const std::string& ports) {
        platform::PortMap map;
        map.apply(ports, ',', "test");
        serial1 = std::make_unique<platform::SerialPortIo>(map);
        serial2 = std::make_unique<platform::SerialPortIo>(map);
        p->com1.pCp = serial1.get();
        p->com2.pCp = serial2.get();
    }

    // One pass of the main loop: data waiting at the ports (waiting up to
    // waitMs for some), the posted engine steps, then one tick of 55 ms.
    void Loop(int waitMs = 0) {
        pollfd fds[2];
        T_ComVar* channels[2];
        nfds_t n = 0;
        for (T_ComVar* c : {&p->com1, &p->com2}) {
            if (!c->se.open || c->pCp->fd() < 0) continue;
            fds[n] = {c->pCp->fd(), POLLIN, 0};
            channels[n++] = c;
        }
        if (n > 0 && ::poll(fds, n, waitMs) > 0) {
            for (nfds_t i = 0; i < n; ++i)
                if (fds[i].revents != 0) OnReceivedData(*p, *channels[i]);
        }
        for (const FakeHost::Posted& m : host.takePosted())
            if (m.message == HostMessage::EngineStep) RunEngineMessage(*p, m.wParam);
        Ticks(1);
    }

    // Bytes arrive at a channel on a memory port.
    void Arrive(T_ComVar& c, const Bytes& bytes) {
        (&c == &p->com1 ? port1 : port2).receive(bytes);
        OnReceivedData(*p, c);
    }

    std::unique_ptr<platform::SerialPortIo> serial1;
    std::unique_ptr<platform::SerialPortIo> serial2;
};

// A forked copy of the test process that runs `body` with the write end of a
// pipe and ends there; the parent gets its pid and the read end (-1 both when
// no process could be made).
struct Child {
    pid_t pid = -1;
    int report = -1;
};

inline Child Fork(const std::function<void(int report)>& body) {
    int fds[2];
    if (::pipe(fds) != 0) return {};
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::close(fds[0]);
        body(fds[1]);
        ::_exit(0);
    }
    ::close(fds[1]);
    if (pid < 0) {
        ::close(fds[0]);
        return {};
    }
    return {pid, fds[0]};
}

// A direct-mode telegram the line delivers (spontaneous, length class 6 with
// nine data bytes) carrying `seq` in its first two data bytes.
inline Bytes NumberedTelegram(uint16_t seq, uint8_t station = 1) {
    Bytes user{station, 0x41, 0x00, 6 << 2, static_cast<uint8_t>(seq), static_cast<uint8_t>(seq >> 8)};
    user.resize(13, 0xA5);
    return VariableFrame(user);
}

inline int SeqOf(const T_Telegramm& te) { return te.b[8] | te.b[9] << 8; }

// The entry holds the telegram as it was sent, byte for byte.
inline bool WholeTelegram(const T_Telegramm& te) {
    return Bytes(te.b, te.b + te.lg) == NumberedTelegram(static_cast<uint16_t>(SeqOf(te)));
}

// A log file as the next run finds it: how it opened and its entries from
// the oldest to the newest, as the reader walks them.
struct LogSeen {
    LogOpenStatus status = LogOpenStatus::Refused;
    int32_t first = 0;
    int32_t last = 0;
    std::vector<T_Telegramm> entries;
};

inline LogSeen OpenAndWalk(const std::string& file) {
    logtest::TestHost host;
    auto p = logtest::MakeProgram(host);
    LogSeen seen;
    seen.status = OpenLog(*p, file, false);
    seen.first = p->log.st.firstNr;
    seen.last = p->log.st.lastNr;
    OpenLogReader(*p, p->reader);
    ReaderToFirst(p->reader);
    if (ReaderEntry(p->reader).lga != 0) {
        do seen.entries.push_back(ReaderEntry(p->reader));
        while (ReaderNext(p->reader));
    }
    ReaderClose(p->reader);
    CloseLog(*p, file);
    EXPECT_TRUE(host.notices.empty()) << host.notices.front();
    return seen;
}

// Every number from first to last, once and in order.
inline void ExpectConsecutive(const LogSeen& log) {
    ASSERT_FALSE(log.entries.empty());
    EXPECT_EQ(+log.entries.front().nr, log.first);  // + : packed fields bind no reference
    EXPECT_EQ(+log.entries.back().nr, log.last);
    for (size_t i = 1; i < log.entries.size(); ++i)
        ASSERT_EQ(+log.entries[i].nr, log.entries[i - 1].nr + 1) << "after entry " << i - 1;
}

}  // namespace vt8::test
