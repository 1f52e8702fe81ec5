// The power goes while a program records a link: a real program online on a
// pseudo-terminal, fed frames through the far end, is killed without warning.
// The next run must find every entry the program had saved, in order.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>

#include "core/foundation/status_codes.h"
#include "core/log/log_store.h"
#include "fault_fixture.h"
#include "support/pty_pair.h"

namespace vt8::test {
namespace {

class KilledWhileRecording : public FaultTest {
protected:
    // The child: online on port 1, records until killed; after every regular
    // save tells the parent the newest number that is on the disk.
    [[noreturn]] void RecordUntilKilled(int report) {
        StartOnline(1, 0);
        if (HasFatalFailure() || !p->com1.se.open) ::_exit(2);
        p->onLogged = nullptr;
        int32_t told = -1;
        for (;;) {
            Loop(5);
            if (!p->log.unsaved && p->log.st.lastNr != told) {
                told = p->log.st.lastNr;
                if (::write(report, &told, sizeof told) != sizeof told) ::_exit(3);
            }
            if (!p->com1.se.open) ::_exit(4);
        }
    }
};

// Reads and drops what the program sent back.
void Drain(int fd) {
    pollfd ready{fd, POLLIN, 0};
    uint8_t buf[512];
    while (::poll(&ready, 1, 1) > 0 && ::read(fd, buf, sizeof buf) > 0) {
    }
}

TEST_F(KilledWhileRecording, TheNextRunFindsEverythingSavedBeforeTheKill) {
    PtyPair line;
    UseSerialPorts("1=" + line.slavePath());
    const Child child = Fork([&](int report) {
        ::close(line.master());
        RecordUntilKilled(report);
    });
    ASSERT_GE(child.pid, 0);
    ::fcntl(child.report, F_SETFL, O_NONBLOCK);

    // A frame every millisecond or so until a few thousand are saved.
    int32_t saved = -1;
    uint16_t sent = 0;
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(4);
    while (std::chrono::steady_clock::now() < end && saved < 2000) {
        int32_t n;
        while (::read(child.report, &n, sizeof n) == sizeof n) saved = n;
        if (saved < 0) {  // not online yet
            ::usleep(1000);
            continue;
        }
        line.write(NumberedTelegram(sent++));
        Drain(line.master());
    }
    ::kill(child.pid, SIGKILL);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    ::close(child.report);
    ASSERT_TRUE(WIFSIGNALED(status)) << "the recorder ended by itself: " << WEXITSTATUS(status);
    ASSERT_GT(saved, 500) << "too little was recorded to judge";

    const LogSeen log = OpenAndWalk(Data("Vt8Log.lg8"));
    EXPECT_EQ(log.status, LogOpenStatus::Recovered);
    EXPECT_GE(log.last, saved);
    ExpectConsecutive(log);
    // The frames came in the order sent, none missing, none damaged.
    int expected = 0;
    for (const T_Telegramm& te : log.entries) {
        if (te.ek != 1 || te.ta != kTaTelegram) continue;
        EXPECT_EQ(te.stat, kStatSound) << "nr " << te.nr;
        EXPECT_TRUE(WholeTelegram(te)) << "nr " << te.nr;
        ASSERT_EQ(SeqOf(te), expected) << "nr " << te.nr;
        ++expected;
    }
    EXPECT_GT(expected, 500);
    EXPECT_LE(expected, sent);
}

}  // namespace
}  // namespace vt8::test
