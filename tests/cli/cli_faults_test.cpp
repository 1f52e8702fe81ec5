// The command line when its surroundings fail: output that cannot be
// written, a hang-up, input with control characters or of any length, a
// lock folder that is not there.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <filesystem>

#include "core/foundation/status_codes.h"
#include "core/log/log_file.h"
#include "core/log/log_store.h"
#include "support/pty_pair.h"
#include "support/run_program.h"
#include "support/settings_fixtures.h"

namespace vt8::test {
namespace {

using testing::ReadBytes;
using testing::TempDir;

std::vector<std::string> Env(const TempDir& dir) {
    // XDG_RUNTIME_DIR decides where locks are taken (see AMissingLockFolderFallsBackToTmp), and
    // that test replaces env[1], so it must stay second.
    return {"LC_ALL=C", "XDG_RUNTIME_DIR=" + dir.dir(), "XDG_CONFIG_HOME=" + dir.dir(), "VANTOR8_PORTS="};
}

std::vector<std::string> Record(const TempDir& dir, const PtyPair& pty, const std::string& seconds) {
    // Port number 1 is bound to the pty's slave and channel 1 uses it, with --com2 0 for channel
    // 2; the log goes to r.lg8 in dir, which the callers read back.
    return {"record", "--data-dir", dir.dir(), "--log", dir / "r.lg8", "--port", "1=" + pty.slavePath(),
            "--com1", "1", "--com2", "0", "--duration", seconds};
}

std::string Shell(const std::vector<std::string>& words) {
    // Every word is wrapped in single quotes and followed by a space, e.g. {"a", "b c"} becomes
    // "'a' 'b c' "; a word must hold no single quote, as nothing escapes it.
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
    // The header written at that end is what info reads back as a proper close.
    EXPECT_NE(info.out.find("closed properly: yes"), std::string::npos) << info.out;

    // On Linux every write to /dev/full fails for lack of space, so info's output cannot be
    // written and the program must notice it and end with 1.
    const ProgramRun full = RunProgram("/bin/sh", {"-c", Shell({VANTOR8_CLI, "info", dir / "r.lg8"}) + "> /dev/full"});
    EXPECT_EQ(full.exitCode, 1);
    EXPECT_NE(full.err.find("writing the output failed"), std::string::npos) << full.err;
}

TEST(CliFaults, WithoutTheCatalogueInfoAndPcapExportStillReadALog) {
    TempDir dir;
    const std::string log = dir / "w.lg8";
    {
        LogStore s;
        T_AllgPar ap{};
        T_BetriebsPar bp{};
        ASSERT_TRUE(CreateLogFile(s, log, ap, bp, bp));
        for (int i = 0; i < 50; ++i) {
            T_Telegramm te{};
            te.ta = kTaTelegram;
            te.stat = kStatSound;
            te.ek = 1;
            te.lg = 6;
            // dt counts days, so i / 86400.0 places the entries one second apart.
            te.dt = 45356.5 + i / 86400.0;
            ASSERT_TRUE(StoreEntry(s, te));
        }
        ASSERT_TRUE(FlushLogFile(s, ap, bp, bp));
    }
    // The program alone in a folder, its catalogue files nowhere to be found.
    const std::string cli = dir / "vantor8-cli";
    std::filesystem::copy_file(VANTOR8_CLI, cli);
    const ProgramRun info = RunProgram(cli, {"info", log}, Env(dir));
    EXPECT_EQ(info.exitCode, 0) << info.err;
    EXPECT_NE(info.out.find("entries: 50\n"), std::string::npos) << info.out;
    const ProgramRun pcap = RunProgram(cli, {"export", log, "--pcap", dir / "w.pcap"}, Env(dir));
    EXPECT_EQ(pcap.exitCode, 0) << pcap.err;
    // 24 bytes of file header, then 50 records of a 16-byte record header, 12 further bytes and
    // the 6 bytes of te.lg: 24 + 50 * 34 = 1724.
    EXPECT_EQ(std::filesystem::file_size(dir / "w.pcap"), 24u + 50u * (16 + 12 + 6));
    const ProgramRun lg8 = RunProgram(cli, {"export", log, "--lg8", dir / "c.lg8"}, Env(dir));
    EXPECT_EQ(lg8.exitCode, 0) << lg8.err;
    EXPECT_NE(RunProgram(cli, {"info", dir / "c.lg8"}, Env(dir)).out.find("entries: 50\n"), std::string::npos);
    // Text needs the catalogue's words.
    EXPECT_EQ(RunProgram(cli, {"export", log}, Env(dir)).exitCode, 99);
}

TEST(CliFaults, InputInMessagesIsQuotedAndShortened) {
    const ProgramRun control = RunCli({"decode", "68 \x1b[2J"});
    EXPECT_EQ(control.exitCode, 2);
    // The escape byte may appear only spelled out as \x1B, so input cannot drive the terminal that
    // shows stderr.
    EXPECT_EQ(control.err.find('\x1b'), std::string::npos);
    EXPECT_NE(control.err.find("\\x1B"), std::string::npos) << control.err;

    const ProgramRun huge = RunCli({"decode", std::string(100000, 'Z')});
    EXPECT_EQ(huge.exitCode, 2);
    // 100000 bytes of input must not reach stderr whole: the quoted value is cut so the message
    // stays under 300 bytes.
    EXPECT_LT(huge.err.size(), 300u) << huge.err.size();
    EXPECT_NE(huge.err.find("is not a series of hexadecimal bytes"), std::string::npos) << huge.err;

    const ProgramRun unknown = RunCli({"\x1b]0;x\x07" + std::string(300, 'c')});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_EQ(unknown.err.find_first_of("\x1b\x07"), std::string::npos) << unknown.err;
    // Both the ESC and the BEL are spelled out, and the 300 trailing bytes are shortened to keep
    // the message under 150 bytes.
    EXPECT_NE(unknown.err.find("unknown command '\\x1B]0;x\\x07"), std::string::npos) << unknown.err;
    EXPECT_LT(unknown.err.size(), 150u) << unknown.err;
}

// The exit status of the program when its standard output is a pipe whose
// reader has gone (as `head -3` goes once it has its lines), and what it said.
ProgramRun RunIntoClosedPipe(const std::vector<std::string>& args, const TempDir& dir) {
    int fds[2];
    // If no pipe can be made, a default ProgramRun is returned.
    if (::pipe(fds) != 0) return {};
    ::close(fds[0]);  // before the program starts: its first write meets no reader
    const std::string err = dir / "err";
    const pid_t pid = ::fork();
    if (pid == 0) {
        ::dup2(fds[1], STDOUT_FILENO);
        const int e = ::open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(e, STDERR_FILENO);
        ::signal(SIGPIPE, SIG_DFL);
        // putenv keeps the pointer it is given, so each string is a strdup copy; the variables are
        // added to the environment the child inherited.
        for (const std::string& v : Env(dir)) ::putenv(::strdup(v.c_str()));
        std::vector<char*> argv{const_cast<char*>(VANTOR8_CLI)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(VANTOR8_CLI, argv.data());
        ::_exit(127);
    }
    ::close(fds[1]);
    int status = 0;
    ::waitpid(pid, &status, 0);
    ProgramRun run;
    // A program killed by a signal maps to -1, so the 141 expected below can only come from the
    // program exiting with 128 + SIGPIPE (13) itself.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    // stderr went to the file dir/err, truncated on each open, so only this run's messages are
    // read.
    run.err = ReadBytes(err);
    return run;
}

TEST(CliFaults, AReaderThatClosedThePipeEndsTheProgramQuietlyAFullDiskDoesNot) {
    TempDir dir;
    for (const std::vector<std::string>& args :
         {std::vector<std::string>{"demo", "--duration", "60"}, {"--help"}, {"text", "1", "2", "3"}}) {
        SCOPED_TRACE(args[0]);
        const ProgramRun run = RunIntoClosedPipe(args, dir);
        EXPECT_EQ(run.exitCode, 141) << "as when SIGPIPE ends a program";
        EXPECT_EQ(run.err, "");
    }
    for (const char* word : {"--help", "--version"}) {
        // A full disk is not a vanished reader: the same commands must report the failed write and
        // end with 1.
        const ProgramRun full = RunProgram("/bin/sh", {"-c", Shell({VANTOR8_CLI, word}) + "> /dev/full"});
        EXPECT_EQ(full.exitCode, 1) << word;
        EXPECT_NE(full.err.find("writing the output failed"), std::string::npos) << full.err;
    }
}

TEST(CliFaults, AMissingLockFolderFallsBackToTmp) {
    TempDir dir;
    PtyPair pty;
    std::vector<std::string> env = Env(dir);
    // The runtime folder points at a path that does not exist; duration 0 lets record start and
    // end at once.
    env[1] = "XDG_RUNTIME_DIR=" + dir / "gone";
    const ProgramRun run = RunCli(Record(dir, pty, "0"), env);
    EXPECT_EQ(run.exitCode, 0) << run.err;
    EXPECT_NE(run.err.find(dir / "gone" + ": no such folder; the locks are taken in /tmp"), std::string::npos)
        << run.err;
}

}  // namespace
}  // namespace vt8::test
