// Logs that did not end well: killed while logging, copied while open, a
// disk that fills up, files that are not logs, and damaged bytes anywhere.
#include <gtest/gtest.h>

#include <csignal>
#include <fcntl.h>
#include <filesystem>
#include <random>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/log/log_file.h"
#include "core/log/log_reader.h"
#include "core/log/program_reader.h"
#include "core/log/log_store.h"
#include "log_file_parser.h"
#include "log_fixtures.h"

namespace vt8 {
namespace {

using namespace logtest;

class LogRecoveryTest : public ::testing::Test {
protected:
    TestHost host;
    TempDir dir;
    std::string name = dir / "Vt8Log.lg8";

    static void Log(Program& p, TestHost& h, int count) {
        for (int i = 0; i < count; ++i) {
            T_Telegramm te = Tele(20 + i % 200, 1, 40, static_cast<uint8_t>(i));
            h.ms += 10;
            LogTel(p, te);
        }
    }

    // Walks the whole log both ways; every number must come once, in order.
    static void ExpectContiguous(Program& p) {
        OpenLogReader(p, p.reader);
        ReaderToFirst(p.reader);
        int32_t n = ReaderEntry(p.reader).nr;
        ASSERT_EQ(n, p.log.st.firstNr);
        while (ReaderNext(p.reader)) ASSERT_EQ(ReaderEntry(p.reader).nr, ++n);
        EXPECT_EQ(n, p.log.st.lastNr);
        ReaderClose(p.reader);
    }

    // Logs count entries into a new log, saves them and copies the file
    // while it is open, as a backup tool would; returns the copy's name.
    std::string CopyWhileOpen(Program& p, int count) {
        EXPECT_EQ(OpenLog(p, name, false), LogOpenStatus::Created);
        Log(p, host, count);
        host.ms += kLogSaveIntervalMs;
        LogPeriodic(p);
        const std::string copy = dir / "copy.lg8";
        WriteBytes(copy, ReadBytes(name));
        return copy;
    }

    // Opens the file in a fresh program, logs on and closes it; the result
    // must be a valid log holding every number from first to last.
    LogOpenStatus ReopenLogMoreAndCheck(const std::string& file, int32_t mustHoldUpTo) {
        auto p = MakeProgram(host);
        const LogOpenStatus status = OpenLog(*p, file, false);
        EXPECT_GE(p->log.st.lastNr, mustHoldUpTo);
        ExpectContiguous(*p);
        const int32_t before = p->log.st.lastNr;
        Log(*p, host, 50);
        EXPECT_EQ(p->log.st.lastNr, before + 50);
        CloseLog(*p, file);
        const ParsedLog log = ParseClosedLog(ReadBytes(file));
        EXPECT_TRUE(log.errors.empty()) << ::testing::PrintToString(log.errors);
        EXPECT_EQ(log.last, before + 50);
        return status;
    }
};

TEST_F(LogRecoveryTest, LogCopiedWhileOpenIsRecoveredUpToTheLastSave) {
    auto p = MakeProgram(host);
    const std::string copy = CopyWhileOpen(*p, 700);
    Log(*p, host, 20);  // after the copy: not in it
    EXPECT_EQ(ReopenLogMoreAndCheck(copy, 700), LogOpenStatus::Recovered);
}

// A log opened only to be read is read from a read-only descriptor, found
// again when it was not closed, and left byte for byte as it was, closing
// and a second log included.
TEST_F(LogRecoveryTest, LogOpenedReadOnlyIsRecoveredInMemoryAndNeverWritten) {
    auto p = MakeProgram(host);
    const std::string copy = CopyWhileOpen(*p, 700);  // marked open: needs recovery
    const std::string missing = dir / "missing.lg8";

    for (const std::string& file : {copy, missing}) {
        const auto before = std::filesystem::exists(file) ? ReadBytes(file) : std::string();
        auto q = MakeProgram(host);
        const LogOpenStatus status = OpenLog(*q, file, false, LogAccess::ReadOnly);
        if (file == missing) {
            EXPECT_EQ(status, LogOpenStatus::Missing);
        } else {
            EXPECT_EQ(status, LogOpenStatus::Recovered);
            ASSERT_GE(q->log.fd, 0);
            EXPECT_EQ(::fcntl(q->log.fd, F_GETFL) & O_ACCMODE, O_RDONLY);
            EXPECT_GE(q->log.st.lastNr, 700);
            ExpectContiguous(*q);
        }
        LogPeriodic(*q);
        CloseLog(*q, file);  // as the default log it would be flushed, were it writable
        EXPECT_FALSE(q->av.logerr);
        EXPECT_EQ(std::filesystem::exists(file), file == copy);
        if (file == copy) {
            EXPECT_EQ(ReadBytes(file), before);
        }
    }
}

TEST_F(LogRecoveryTest, KilledWhileLoggingKeepsEverythingSavedBeforeTheKill) {
    int pipeFd[2];
    ASSERT_EQ(::pipe(pipeFd), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(pipeFd[0]);
        TestHost h;
        auto p = MakeProgram(h);
        OpenLog(*p, name, false);
        for (;;) {  // logs until killed, telling the parent what is saved
            Log(*p, h, 1);
            if (!p->log.unsaved) {
                const int32_t saved = p->log.st.lastNr;
                if (::write(pipeFd[1], &saved, sizeof saved) != sizeof saved) ::_exit(1);
            }
        }
    }
    ::close(pipeFd[1]);
    int32_t saved = 0, n = 0;
    while (saved < 5000 && ::read(pipeFd[0], &n, sizeof n) == sizeof n) saved = n;
    ::kill(child, SIGKILL);
    ::waitpid(child, nullptr, 0);
    ::close(pipeFd[0]);
    ASSERT_GE(saved, 5000);
    EXPECT_EQ(ReopenLogMoreAndCheck(name, saved), LogOpenStatus::Recovered);
}

TEST_F(LogRecoveryTest, FullDiskSetsLogerrAndLeavesAValidLog) {
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // The file may not grow beyond three pages: the fourth fails to write.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{2128 + 3 * 32768, 2128 + 3 * 32768};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        TestHost h;
        auto p = MakeProgram(h);
        OpenLog(*p, name, false);
        int logged = 0;
        while (!p->av.logerr && logged < 2000) {
            Log(*p, h, 1);
            ++logged;
        }
        CloseLog(*p, name);
        ::_exit(p->av.logerr ? 0 : 2);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    auto p = MakeProgram(host);
    EXPECT_EQ(OpenLog(*p, name, false), LogOpenStatus::Recovered);
    EXPECT_GT(p->log.st.lastNr, 100);
    ExpectContiguous(*p);
}

TEST_F(LogRecoveryTest, FilesThatAreNotLogsAreRefusedAndLeftAlone) {
    std::string sendDefinitions(122880, '\0');  // same tag, no state block
    const uint32_t tag = kFileTag;
    const int32_t closed = 2000;
    std::memcpy(sendDefinitions.data(), &tag, 4);
    std::memcpy(sendDefinitions.data() + 8, &closed, 4);
    const std::pair<const char*, std::string> files[] = {
        {"notes.txt", "just some text, not a log\n"},
        {"short.lg8", std::string(100, 'x')},
        {"send.vs8", sendDefinitions},
    };
    // A log is open: a refused file leaves the program logging there.
    auto p = MakeProgram(host);
    ASSERT_EQ(OpenLog(*p, name, false), LogOpenStatus::Created);
    Log(*p, host, 10);
    for (const auto& [file, bytes] : files) {
        const std::string path = dir / file;
        WriteBytes(path, bytes);
        host.notices.clear();
        EXPECT_EQ(OpenLog(*p, path, false), LogOpenStatus::Refused) << file;
        EXPECT_EQ(ReadBytes(path), bytes) << file;
        ASSERT_EQ(host.notices.size(), 1u);
        EXPECT_NE(host.notices[0].find(path), std::string::npos);
        EXPECT_EQ(p->av.dtlog, name);
        EXPECT_EQ(p->log.st.lastNr, 10);
    }
    // Without a log to go back to, nothing is open and nothing is touched.
    auto q = MakeProgram(host);
    const std::string path = dir / "notes.txt";
    EXPECT_EQ(OpenLog(*q, path, false), LogOpenStatus::Refused);
    EXPECT_EQ(q->log.fd, -1);
    CloseLog(*q, name);
    EXPECT_EQ(ReadBytes(path), files[0].second);
}

TEST_F(LogRecoveryTest, MissingOrEmptyFileIsCreated) {
    auto p = MakeProgram(host);
    EXPECT_EQ(OpenLog(*p, dir / "new.lg8", false), LogOpenStatus::Created);
    WriteBytes(dir / "empty.lg8", "");
    EXPECT_EQ(OpenLog(*p, dir / "empty.lg8", false), LogOpenStatus::Created);
    CloseLog(*p, name);
    EXPECT_TRUE(ParseClosedLog(ReadBytes(dir / "empty.lg8")).errors.empty());
}

// A closed log of several pages, to damage.
std::string MakeSampleLog(TestHost& host, const std::string& file) {
    auto p = MakeProgram(host);
    OpenLog(*p, file, false);
    for (int i = 0; i < 600; ++i) {
        T_Telegramm te = Tele(i % 271, static_cast<uint8_t>(1 + i % 4), 40, static_cast<uint8_t>(i));
        LogTel(*p, te);
    }
    CloseLog(*p, file);
    return ReadBytes(file);
}

// Opens whatever is in the file, walks the reader to both ends and logs on;
// the walks must end within the entries the log can hold.
void OpenWalkAndLog(TestHost& host, const std::string& file) {
    auto p = MakeProgram(host);
    OpenLog(*p, file, false);
    OpenLogReader(*p, p->reader);
    ReaderToFirst(p->reader);
    const int maxSteps = 32 * 1022 + 10;
    int steps = 0;
    while (ReaderNext(p->reader) && steps < maxSteps) ++steps;
    ASSERT_LT(steps, maxSteps);
    steps = 0;
    while (ReaderPrev(p->reader) && steps < maxSteps) ++steps;
    ASSERT_LT(steps, maxSteps);
    ReaderMove(p->reader, 100);
    ReaderMove(p->reader, -6000);
    for (int i = 0; i < 20; ++i) {
        T_Telegramm te = Tele(100);
        LogTel(*p, te);
    }
    CloseLog(*p, file);
}

template <typename T>
void Put(std::string& b, size_t ofs, T v) {
    std::memcpy(b.data() + ofs, &v, sizeof v);
}

TEST_F(LogRecoveryTest, TargetedDamageNeverCrashesAndRefusesOnlyNonLogs) {
    const std::string good = MakeSampleLog(host, name);
    const size_t page1 = 2128 + 32768;
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        LogOpenStatus expect;
    };
    const Case cases[] = {
        {"tag", [](std::string& b) { Put<uint32_t>(b, 0, 0x12345678); }, LogOpenStatus::Refused},
        {"open state", [](std::string& b) { Put<int32_t>(b, 8, 1234); }, LogOpenStatus::Refused},
        {"state length", [](std::string& b) { Put<int32_t>(b, 2000, 64); }, LogOpenStatus::Refused},
        {"no pages", [](std::string& b) { Put<int32_t>(b, 2004, 0); }, LogOpenStatus::Refused},
        {"huge ring", [](std::string& b) { Put<int32_t>(b, 2004, 1 << 30); }, LogOpenStatus::Refused},
        {"left open", [](std::string& b) { Put<int32_t>(b, 8, 2128); }, LogOpenStatus::Recovered},
        {"oldest page", [](std::string& b) { Put<int32_t>(b, 2008, 99999); }, LogOpenStatus::Recovered},
        {"write page", [](std::string& b) { Put<int32_t>(b, 2012, -7); }, LogOpenStatus::Recovered},
        {"last number", [](std::string& b) { Put<int32_t>(b, 2024, 5); }, LogOpenStatus::Recovered},
        {"ring smaller than used", [](std::string& b) { Put<int32_t>(b, 2004, 2); }, LogOpenStatus::Recovered},
        {"truncated", [](std::string& b) { b.resize(page1 + 5000); }, LogOpenStatus::Recovered},
        {"entry length", [](std::string& b) { Put<uint16_t>(b, page1 + 64 + 2, 31); }, LogOpenStatus::Opened},
        {"oldest page back link", [](std::string& b) { Put<uint16_t>(b, 2128 + 64, 9999); }, LogOpenStatus::Recovered},
        {"frame length", [](std::string& b) { Put<int16_t>(b, page1 + 64 + 6, -300); }, LogOpenStatus::Opened},
        {"page head", [](std::string& b) { Put<int32_t>(b, page1 + 4, 1 << 30); }, LogOpenStatus::Opened},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string bad = good;
        c.damage(bad);
        const std::string file = dir / "damaged.lg8";
        WriteBytes(file, bad);
        auto p = MakeProgram(host);
        EXPECT_EQ(OpenLog(*p, file, false), c.expect);
        CloseLog(*p, file);
        if (c.expect == LogOpenStatus::Refused) {
            EXPECT_EQ(ReadBytes(file), bad);
        }
        OpenWalkAndLog(host, file);
    }
}

TEST_F(LogRecoveryTest, RandomDamageNeverCrashesOrHangs) {
    const std::string good = MakeSampleLog(host, name);
    std::mt19937 rng(8);
    for (int round = 0; round < 150; ++round) {
        std::string bad = good;
        const int flips = 1 + static_cast<int>(rng() % 40);
        for (int i = 0; i < flips; ++i) {
            // Mostly the header, the state block and page heads, where the
            // numbers that steer the store live.
            size_t at = rng() % 3 == 0 ? rng() % bad.size() : 2000 + rng() % 160;
            if (rng() % 3 == 0) at = 2128 + 32768 * (rng() % 4) + rng() % 400;
            bad[at % bad.size()] = static_cast<char>(rng());
        }
        if (rng() % 5 == 0) bad.resize(rng() % bad.size());
        const std::string file = dir / "random.lg8";
        WriteBytes(file, bad);
        SCOPED_TRACE(round);
        OpenWalkAndLog(host, file);
    }
}

}  // namespace
}  // namespace vt8
