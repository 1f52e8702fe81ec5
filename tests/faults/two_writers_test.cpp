// Two programs at one file or one port: a log file takes one writer and any
// number of readers, a port one program, whoever runs it (root included).
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include "core/log/log_file.h"
#include "core/log/log_io.h"
#include "log/log_fixtures.h"
#include "platform/serial_port.h"
#include "support/pty_pair.h"
#include "support/run_program.h"

namespace vt8::test {
namespace {

TEST(TwoWriters, ASecondWriterOfALogIsRefusedAndReadersStillRead) {
    logtest::TempDir dir;
    const std::string log = dir / "shared.lg8";
    const logtest::SmallLogRecords r;
    const T_AllgPar& ap = r.ap;
    const T_BetriebsPar& bp = r.bp;
    LogStore writer;
    ASSERT_TRUE(CreateLogFile(writer, log, ap, bp, bp));
    T_Telegramm te = logtest::Tele(10);
    StoreEntry(writer, te);
    ASSERT_TRUE(SaveLogProgress(writer));
    const std::string before = logtest::ReadBytes(log);

    // The locks are per open file, so a second store in this process stands
    // for a second program.
    LogStore second;
    LogHeaderRecords header;
    const LogOpenResult refused = OpenLogFile(second, log, header);
    EXPECT_EQ(refused.status, LogOpenStatus::Refused);
    EXPECT_NE(refused.reason.find("another program is writing"), std::string::npos) << refused.reason;
    EXPECT_FALSE(CreateLogFile(second, log, ap, bp, bp)) << "replaced under the writer's feet";
    EXPECT_EQ(logtest::ReadBytes(log), before);

    LogStore reader;
    EXPECT_EQ(OpenLogFile(reader, log, header, LogAccess::ReadOnly).status, LogOpenStatus::Recovered);
    const ProgramRun info = RunCli({"info", log}, {"LC_ALL=C"});
    EXPECT_NE(info.out.find("entries: 1\n"), std::string::npos) << info.out << info.err;

    // The command line says why it cannot record into it.
    PtyPair pty;
    const ProgramRun rec = RunCli({"record", "--data-dir", dir / "", "--log", log, "--port", "1=" + pty.slavePath(),
                                   "--com1", "1", "--com2", "0", "--duration", "0"},
                                  {"LC_ALL=C", "XDG_RUNTIME_DIR=" + dir / "", "XDG_CONFIG_HOME=" + dir / ""});
    EXPECT_EQ(rec.exitCode, 1);
    EXPECT_NE(rec.err.find(log + ": another program is writing into this log"), std::string::npos) << rec.err;

    // Once the writer is done, the next one may write.
    ASSERT_TRUE(FlushLogFile(writer, ap, bp, bp));
    EXPECT_EQ(OpenLogFile(second, log, header).status, LogOpenStatus::Opened);
}

TEST(TwoWriters, APortServesOneProgramWhoeverAsks) {
    PtyPair pty;
    const platform::SerialSettings settings{9600, 8, platform::Parity::None, 1};
    platform::SerialPort first;
    ASSERT_TRUE(first.open(pty.slavePath(), settings).ok());
    // Another process, as root when the tests run as root: TIOCEXCL lets it in.
    const pid_t child = ::fork();
    if (child == 0) {
        platform::SerialPort second;
        const platform::PortOutcome o = second.open(pty.slavePath(), settings);
        ::_exit(!o.ok() && o.message.find("in use by another program") != std::string::npos ? 0 : 1);
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    first.close();
    platform::SerialPort again;
    EXPECT_TRUE(again.open(pty.slavePath(), settings).ok());
}

}  // namespace
}  // namespace vt8::test
