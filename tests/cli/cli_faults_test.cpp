// The command line when its surroundings fail: output that cannot be
// written, a hang-up, input with control characters or of any length, a
// lock folder that is not there.
#include <gtest/gtest.h>

#include <filesystem>

#include "support/pty_pair.h"
#include "support/run_program.h"
#include "support/settings_fixtures.h"

namespace vt8::test {
namespace {

using testing::TempDir;

std::vector<std::string> Env(const TempDir& dir) {
    return {"LC_ALL=C", "XDG_RUNTIME_DIR=" + dir.dir(), "XDG_CONFIG_HOME=" + dir.dir(), "VANTOR8_PORTS="};
}

std::vector<std::string> Record(const TempDir& dir, const PtyPair& pty, const std::string& seconds) {
    return {"record", "--data-dir", dir.dir(), "--log", dir / "r.lg8", "--port", "1=" + pty.slavePath(),
            "--com1", "1", "--com2", "0", "--duration", seconds};
}

std::string Shell(const std::vector<std::string>& words) {
    std::string line;
    for (const std::string& w : words) line += "'" + w + "' ";
    return line;
}

TEST(CliFaults, AHangUpClosesTheLogAndOutputThatCannotBeWrittenFails) {
    TempDir dir;
    PtyPair pty;
    std::vector<std::string> rec = Record(dir, pty, "30");
    rec.insert(rec.begin(), VANTOR8_CLI);
    const ProgramRun hup =
        RunProgram("/bin/sh", {"-c", Shell(rec) + "& pid=$!; sleep 1; kill -HUP $pid; wait $pid"}, Env(dir));
    EXPECT_EQ(hup.exitCode, 0) << hup.err;
    const ProgramRun info = RunCli({"info", dir / "r.lg8"}, Env(dir));
    EXPECT_NE(info.out.find("closed properly: yes"), std::string::npos) << info.out;

    const ProgramRun full = RunProgram("/bin/sh", {"-c", Shell({VANTOR8_CLI, "info", dir / "r.lg8"}) + "> /dev/full"});
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_NE(full.err.find("writing the output failed"), std::string::npos) << full.err;
}

TEST(CliFaults, InputInMessagesIsQuotedAndShortened) {
    const ProgramRun control = RunCli({"decode", "68 \x1b[2J"});
    EXPECT_EQ(control.exitCode, 2);
    EXPECT_EQ(control.err.find('\x1b'), std::string::npos);
    EXPECT_NE(control.err.find("\\x1B"), std::string::npos) << control.err;

    const ProgramRun huge = RunCli({"decode", std::string(100000, 'Z')});
    EXPECT_EQ(huge.exitCode, 2);
    EXPECT_LT(huge.err.size(), 300u) << huge.err.size();
    EXPECT_NE(huge.err.find("is not a series of hexadecimal bytes"), std::string::npos) << huge.err;
}

TEST(CliFaults, AMissingLockFolderFallsBackToTmp) {
    TempDir dir;
    PtyPair pty;
    std::vector<std::string> env = Env(dir);
    env[1] = "XDG_RUNTIME_DIR=" + dir / "gone";
    const ProgramRun run = RunCli(Record(dir, pty, "0"), env);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find(dir / "gone" + ": no such folder; the locks are taken in /tmp"), std::string::npos)
        << run.err;
}

}  // namespace
}  // namespace vt8::test
