// The disk fills while the program records: a program in its tick loop, in a
// process whose files may not grow past a few pages. It must say so, go
// offline, leave a log the next run can read, and go on in its default log,
// which first takes what the full log could not: not one telegram is lost.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <filesystem>
#include <regex>
#include <set>
#include <thread>

#include "core/app/log_commands.h"
#include "core/log/log_store.h"
#include "support/pty_pair.h"
#include "support/run_program.h"
#include "core/foundation/catalogue.h"
#include "core/foundation/status_codes.h"
#include "fault_fixture.h"

namespace vt8::test {
namespace {

// What the recording process saw, for the parent to judge.
struct Seen {
    int failureNotices = 0;   // text 1202
    int otherNotices = 0;
    bool wentOffline = false;
    bool onDefaultLog = false;
    int32_t savedInFull = 0;  // newest number saved in the log that filled up
    int firstSeqAfter = -1;   // first telegram sent after going online again
    int lastSeq = -1;
};

class DiskFull : public FaultTest {
protected:
    std::string full = Data("field.lg8");
    int seq = 0;

    void Traffic(int ticks) {
        for (int i = 0; i < ticks; ++i) {
            for (int k = 0; k < 4; ++k) Arrive(p->com1, NumberedTelegram(static_cast<uint16_t>(seq++)));
            Loop();
        }
    }

    // The child: records into `full` until the failure is reported, then
    // goes online again and records on.
    Seen Record() {
        Seen seen;
        StartOnline(1, 0);
        if (!OpenLogCommand(*p, full)) return seen;
        p->av.logopt = true;  // as when named on the command line
        GoOnline(*p);
        host.notices.clear();
        p->onLogged = nullptr;
        // The log may not grow past three pages and a bit of the fourth.
        ::signal(SIGXFSZ, SIG_IGN);
        const rlim_t limit = 2128 + 3 * 32768 + 5000;
        rlimit r{limit, limit};
        if (::setrlimit(RLIMIT_FSIZE, &r) != 0) return seen;
        const std::string failed = Txt(p->av.TxtList, 1202);
        for (int i = 0; i < 3000 && host.notices.empty(); ++i) {
            Traffic(1);
            if (p->av.dtlog == full && !p->log.unsaved) seen.savedInFull = p->log.st.lastNr;
        }
        for (const auto& n : host.notices) ++(n.text == failed ? seen.failureNotices : seen.otherNotices);
        seen.wentOffline = !p->einst.online;
        seen.onDefaultLog = p->av.dtlog == Data("Vt8Log.lg8") && p->log.fd >= 0;
        GoOnline(*p);
        seen.firstSeqAfter = seq;
        Traffic(100);
        seen.lastSeq = seq - 1;
        GoOffline(*p);
        CloseLog(*p, Data("Vt8Log.lg8"));
        return seen;
    }
};

// The telegrams of a log are those sent from `from` on, whole and in order;
// returns how many there are.
int ExpectTelegramsFrom(const LogSeen& log, int from) {
    int next = from;
    for (const T_Telegramm& te : log.entries) {
        if (te.ek != 1 || te.ta != kTaTelegram) continue;
        EXPECT_EQ(SeqOf(te), next) << "nr " << te.nr;
        EXPECT_TRUE(WholeTelegram(te)) << "nr " << te.nr;
        next = SeqOf(te) + 1;
    }
    return next - from;
}

TEST_F(DiskFull, TheProgramSaysSoGoesOfflineAndGoesOnInItsDefaultLog) {
    const Child child = Fork([&](int report) {
        const Seen seen = Record();
        ::_exit(::write(report, &seen, sizeof seen) == sizeof seen ? 0 : 1);
    });
    ASSERT_GE(child.pid, 0);
    Seen seen;
    const bool reported = ::read(child.report, &seen, sizeof seen) == sizeof seen;
    ::close(child.report);
    int status = 0;
    ::waitpid(child.pid, &status, 0);
    ASSERT_TRUE(reported && WIFEXITED(status) && WEXITSTATUS(status) == 0);

    EXPECT_EQ(seen.failureNotices, 1);
    EXPECT_EQ(seen.otherNotices, 0);
    EXPECT_TRUE(seen.wentOffline);
    EXPECT_TRUE(seen.onDefaultLog);
    ASSERT_GT(seen.savedInFull, 1000);

    // What reached the full log before the failure is all there, in order.
    const LogSeen fullLog = OpenAndWalk(full);
    EXPECT_EQ(fullLog.status, LogOpenStatus::Recovered) << "not every write arrived";
    EXPECT_GE(fullLog.last, seen.savedInFull);
    ExpectConsecutive(fullLog);
    const int inFull = ExpectTelegramsFrom(fullLog, 0);
    EXPECT_GT(inFull, 1000);

    // The default log, closed properly, holds first what the full log could
    // not take, then everything after going online again.
    const LogSeen defaultLog = OpenAndWalk(Data("Vt8Log.lg8"));
    EXPECT_EQ(defaultLog.status, LogOpenStatus::Opened);
    ExpectConsecutive(defaultLog);
    EXPECT_EQ(defaultLog.entries.back().stat, kStatPortClosed);
    std::vector<int> handedOn;
    for (const T_Telegramm& te : defaultLog.entries)
        if (te.ek == 1 && te.ta == kTaTelegram && SeqOf(te) < seen.firstSeqAfter) handedOn.push_back(SeqOf(te));
    ASSERT_FALSE(handedOn.empty()) << "the entries the full log did not take";
    EXPECT_LE(handedOn.front(), inFull) << "a gap between the two files";
    ExpectTelegramsFrom(defaultLog, handedOn.front());

    // Across both files every telegram sent, each whole.
    std::set<int> sent;
    for (const LogSeen* log : {&fullLog, &defaultLog})
        for (const T_Telegramm& te : log->entries)
            if (te.ek == 1 && te.ta == kTaTelegram) sent.insert(SeqOf(te));
    EXPECT_EQ(static_cast<int>(sent.size()), seen.lastSeq + 1);
    EXPECT_EQ(*sent.rbegin(), seen.lastSeq);
}

// The same on the command line, where nobody is there to go online again: a
// log whose next page lies past what the process may write (ulimit -f).
TEST(DiskFullCli, RecordingGoesOnInTheDefaultLogAndTheRunFails) {
    logtest::TempDir dir;
    const std::string data = dir / "data", log = dir / "field.lg8", fallback = data + "/Vt8Log.lg8";
    std::filesystem::create_directory(data);
    {
        // A ring of 32 pages filled up to its seventh.
        const logtest::SmallLogRecords r;
        LogStore s;
        ASSERT_TRUE(CreateLogFile(s, log, r.ap, r.bp, r.bp));
        while (s.st.writePage < 6) {
            T_Telegramm te = logtest::Tele(200);
            StoreEntry(s, te);
        }
        ASSERT_TRUE(FlushLogFile(s, r.ap, r.bp, r.bp));
    }
    const long limit = kPagesOfs + 6 * kPageSize + 1000;

    PtyPair pty;
    std::atomic<bool> stop{false};
    std::thread feed([&] {
        for (uint16_t seq = 0; !stop; ++seq) {
            pty.write(NumberedTelegram(seq));
            ::usleep(50000);
        }
    });
    const ProgramRun run = RunProgram(
        "/usr/bin/prlimit",
        {"--fsize=" + std::to_string(limit), VANTOR8_CLI, "record", "--data-dir", data, "--log", log, "--port",
         "1=" + pty.slavePath(), "--com1", "1", "--com2", "0", "--duration", "6"},
        {"XDG_RUNTIME_DIR=" + dir / "", "XDG_CONFIG_HOME=" + dir / "", "LC_ALL=C", "VANTOR8_PORTS="});
    stop = true;
    feed.join();

    EXPECT_EQ(run.exitCode, 1) << run.err;
    EXPECT_NE(run.err.find(log + ": cannot be written; recording goes on in " + fallback), std::string::npos)
        << run.err;
    EXPECT_NE(run.err.find(log + ": the log could not be written completely"), std::string::npos) << run.err;
    // The summary counts what each file holds: of this run's entries the full
    // log keeps those its last write took, the default log took over the rest.
    std::smatch m;
    ASSERT_TRUE(std::regex_search(run.out, m, std::regex("record: (\\d+) of (\\d+) entries recorded in " + log +
                                                         ", (\\d+) more in " + fallback + "\n")))
        << run.out;
    EXPECT_GT(std::stoi(m[3]), 0);
    EXPECT_EQ(std::stoi(m[1]) + std::stoi(m[3]), std::stoi(m[2])) << "none lost";
    const LogSeen full = OpenAndWalk(log);
    int held = 0;
    for (const T_Telegramm& te : full.entries) held += te.ta == kTaTelegram && WholeTelegram(te);
    EXPECT_LE(held, std::stoi(m[1]));
    const LogSeen fell = OpenAndWalk(fallback);
    EXPECT_EQ(fell.status, LogOpenStatus::Opened);
    ASSERT_FALSE(fell.entries.empty());
    EXPECT_NE(run.out.find("record: " + std::to_string(fell.entries.size()) + " entries recorded in " + fallback),
              std::string::npos)
        << run.out;
    // Back online on the same channel: the line's telegrams arrived there.
    int telegrams = 0;
    for (const T_Telegramm& te : fell.entries) telegrams += te.ek == 1 && te.ta == kTaTelegram && WholeTelegram(te);
    EXPECT_GT(telegrams, 5);
}

}  // namespace
}  // namespace vt8::test
