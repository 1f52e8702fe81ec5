// A first run on the command line: a device as the port, the line settings
// and the emulator role as options, the send definition file written from
// them, the list of ports, the status line, and a failed start that leaves
// nothing behind.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <set>
#include <thread>

#include "cli/background_cli.h"
#include "cli/cli_output.h"
#include "core/app/program.h"
#include "core/log/log_file.h"
#include "core/send/send_def_file.h"
#include "platform/available_ports.h"
#include "support/pty_pair.h"
#include "support/run_program.h"
#include "support/settings_fixtures.h"

namespace vt8::test {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// Names and contents of a folder's files, to see that nothing changed.
std::set<std::string> Listing(const std::string& dir) {
    // Directories are marked by a trailing '/', regular files by '=' and their bytes, so two equal
    // listings mean the same names and the same contents; the error_code makes a missing folder an
    // empty set.
    std::set<std::string> files;
    std::error_code ec;
    for (const auto& e : fs::recursive_directory_iterator(dir, ec))
        files.insert(e.path().string() + (e.is_regular_file() ? "=" + ReadBytes(e.path().string()) : "/"));
    return files;
}

// Sound telegrams (status 40) received (E1) and sent (S1) in a monitor's JSON output.
struct Sound {
    int received = 0;
    int sent = 0;
};
Sound SoundTelegrams(const std::string& out) {
    Sound s;
    // Each JSON line with stat 40 counts once, as received when dir is 1 and as sent when dir is
    // 2; other dir values are ignored.
    for (const std::string& l : Lines(out)) {
        if (JsonNumber(l, "stat") != 40) continue;
        s.received += JsonNumber(l, "dir") == 1;
        s.sent += JsonNumber(l, "dir") == 2;
    }
    return s;
}

class FirstRun : public ::testing::Test {
protected:
    std::vector<std::string> Env(const TempDir& home) const {
        // All three XDG folders point at one home, so two homes keep two runs' settings, data and
        // locks apart; VANTOR8_PORTS must stay last, as
        // PortsListsTheCableItWasToldAboutAndTheMachinesPorts replaces env.back().
        return {"XDG_DATA_HOME=" + home.dir(), "XDG_CONFIG_HOME=" + home.dir(), "XDG_RUNTIME_DIR=" + home.dir(),
                "LC_ALL=C", "VANTOR8_PORTS="};
    }
    // gtest builds a new fixture for each test, so every test starts with empty folders: two homes
    // and two data folders for the two sides, and out for links and saved files.
    TempDir homeA, homeB, dataA, dataB, out;
};

TEST_F(FirstRun, AnOutstationAndACentralStationTalkWithNoSendDefinitionFile) {
    const std::string a = out / "a", b = out / "b";
    // The cable's two ends appear as the links a and b; nothing opens them until the cable has
    // printed its second end.
    BackgroundCli cable({"vlink", "--link1", a, "--link2", b});
    ASSERT_TRUE(cable.waitFor("end2: "));
    const std::string saved = out / "outstation.se8";
    ProgramRun outstation;
    // RunCli returns only when the program has ended, so the outstation runs on a thread while the
    // central station runs here; both last 3 s and overlap.
    std::thread side([&] {
        outstation = RunCli({"monitor", a, "--baud", "9600", "--emulate", "outstation", "--stations", "5",
                             "--duration", "3", "--json", "--data-dir", dataA.dir(), "--save-sete", saved},
                            Env(homeA));
    });
    const ProgramRun central = RunCli({"monitor", "--com1", b, "--baud", "9600", "--emulate", "central",
                                       "--stations", "5", "--duration", "3", "--json", "--data-dir", dataB.dir()},
                                      Env(homeB));
    side.join();
    ASSERT_EQ(outstation.exitCode, 0) << outstation.err;
    ASSERT_EQ(central.exitCode, 0) << central.err;
    const ProgramRun& done = outstation;
    // Each side must have both received and sent at least one sound telegram.
    for (const ProgramRun* run : {&done, &central}) {
        const Sound s = SoundTelegrams(run->out);
        EXPECT_GT(s.received, 0) << run->out;
        EXPECT_GT(s.sent, 0) << run->out;
    }

    // The file holds what the options chose, as the dialog would have stored it.
    Program file;
    // The file the outstation wrote with --save-sete is read back into a fresh Program.
    ASSERT_TRUE(ApplySendDefImage(file, ReadBytes(saved)));
    EXPECT_EQ(file.ap.prot, 2);
    EXPECT_EQ(file.ap.vka, 0);
    const T_BetriebsPar& bp = file.com1.bp;
    EXPECT_EQ(bp.cnr, 97);  // the first port number without a device
    EXPECT_EQ(bp.baud, 9600);
    EXPECT_EQ(bp.BaudI, 11);
    EXPECT_EQ(bp.fkt, 2);
    EXPECT_EQ(bp.st.anz, 1);
    EXPECT_EQ(bp.st.a[0], 5);
    EXPECT_EQ(file.com2.bp.cnr, 0);  // one device named: channel 2 has no port

    // The other side opens the file and runs with the same settings, field by field.
    const std::string log = out / "loaded.lg8";
    // 97 is the port number stored in the file, so --port 97=b binds it to the cable's second end;
    // the line settings are not given again and must come from the file.
    const ProgramRun loaded = RunCli({"record", "--sete", saved, "--port", "97=" + b, "--duration", "1", "--log", log,
                                      "--data-dir", dataB.dir(), "--no-status"},
                                     Env(homeB));
    ASSERT_EQ(loaded.exitCode, 0) << loaded.err;
    LogStore store;
    LogHeaderRecords header;
    // The log header records the settings the run used, so comparing it with the file shows
    // whether anything was lost on the way.
    ASSERT_EQ(OpenLogFile(store, log, header).status, LogOpenStatus::Opened);
    EXPECT_EQ(header.ap.prot, file.ap.prot);
    EXPECT_EQ(header.ap.vka, file.ap.vka);
    for (int ch = 0; ch < 2; ++ch) {
        SCOPED_TRACE(ch + 1);
        // Channel is numbered from 1 while header.bp is indexed from 0, hence ch + 1.
        const T_BetriebsPar& want = file.Channel(ch + 1)->bp;
        const T_BetriebsPar& got = header.bp[ch];
        EXPECT_EQ(got.cnr, want.cnr);
        EXPECT_EQ(got.baud, want.baud);
        EXPECT_EQ(got.BaudI, want.BaudI);
        EXPECT_EQ(got.pari, want.pari);
        EXPECT_EQ(got.data, want.data);
        EXPECT_EQ(got.stop, want.stop);
        EXPECT_EQ(got.fkt, want.fkt);
        EXPECT_EQ(got.st.anz, want.st.anz);
        // memcmp over the whole arrays compares the unused station slots too.
        EXPECT_EQ(std::memcmp(got.st.a, want.st.a, sizeof got.st.a), 0);
        EXPECT_EQ(std::memcmp(got.stvh, want.stvh, sizeof got.stvh), 0);
    }
}

TEST_F(FirstRun, LineOptionsAreWrittenIntoTheChannel) {
    PtyPair pty;
    const std::string saved = out / "line.se8";
    // Duration 0 ends the run at once, yet the send definition file is still saved with every line
    // option.
    const ProgramRun run =
        RunCli({"record", pty.slavePath(), "--baud", "19200", "--parity", "odd", "--data-bits", "7", "--stop-bits",
                "2", "--mode", "1", "--traffic", "polling", "--emulate", "central", "--stations", "3 5 17",
                "--duration", "0", "--data-dir", dataA.dir(), "--save-sete", saved},
               Env(homeA));
    ASSERT_EQ(run.exitCode, 0) << run.err;
    Program file;
    ASSERT_TRUE(ApplySendDefImage(file, ReadBytes(saved)));
    EXPECT_EQ(file.ap.prot, 1);
    EXPECT_EQ(file.ap.vka, 1);
    const T_BetriebsPar& bp = file.com1.bp;
    EXPECT_EQ(bp.baud, 19200);
    EXPECT_EQ(bp.pari, 1);
    EXPECT_EQ(bp.data, 7);
    EXPECT_EQ(bp.stop, 2);
    EXPECT_EQ(bp.fkt, 1);
    // Three stations from "3 5 17", so a[2] holds the last one.
    ASSERT_EQ(bp.st.anz, 3);
    EXPECT_EQ(bp.st.a[2], 17);
}

TEST_F(FirstRun, AFailedStartLeavesTheDataDirectoryAsItWas) {
    WriteBytes(dataA / "keep.txt", "mine");
    const std::set<std::string> before = Listing(dataA.dir());
    PtyPair pty;
    const std::string newLog = out / "new.lg8";
    // Each case pairs arguments with the expected exit code (2 where an option's value is refused,
    // 1 where the port is missing or cannot be opened) and a fragment of the one-line message.
    const struct {
        std::vector<std::string> args;
        int code;
        const char* says;
    } cases[] = {
        // No port anywhere: said in the command line's words, not the window's menu.
        {{"monitor", "--duration", "1"}, 1, "--com1"},
        {{"monitor", "--port", "1=/dev/vt8-no-such-port", "--com1", "1", "--log", newLog}, 1, "/dev/vt8-no-such-port"},
        {{"monitor", pty.slavePath(), "--baud", "1234"}, 2, "is not one of 50, 75"},
        {{"record", pty.slavePath(), "--stations", "3 0 5"}, 2, "--stations"},
        {{"monitor", "/dev/vt8-no-such-port"}, 1, "no such device"},
        {{"monitor", pty.slavePath(), "--parity", "strange"}, 2, "none, odd, even, mark, space"},
        {{"monitor", pty.slavePath(), "--com2", pty.slavePath()}, 2, "both channels"},
        {{"monitor", "--com1", "x1"}, 2, "neither a port number"},
    };
    for (const auto& c : cases) {
        std::vector<std::string> args = c.args;
        // Every run gets dataA as its data directory, so any file it made there would show in the
        // listing.
        args.insert(args.end(), {"--data-dir", dataA.dir()});
        const ProgramRun run = RunCli(args, Env(homeA));
        // args[1] and args[2] name the case; each list has at least three words once --data-dir is
        // added.
        SCOPED_TRACE(args[1] + " " + args[2]);
        EXPECT_EQ(run.exitCode, c.code) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
        EXPECT_EQ(run.err.find("Parameters >"), std::string::npos) << run.err;
        EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
        // Checked after each case, so a change is tied to the case that made it.
        EXPECT_EQ(Listing(dataA.dir()), before);
    }
    EXPECT_FALSE(fs::exists(newLog));

    // The usual data directory of a new user is not made either.
    const ProgramRun first = RunCli({"monitor", "--duration", "1"}, Env(homeB));
    EXPECT_EQ(first.exitCode, 1) << first.err;
    EXPECT_FALSE(fs::exists(homeB / "Morelsoft")) << first.err;
}

TEST_F(FirstRun, PortsListsTheCableItWasToldAboutAndTheMachinesPorts) {
    const std::string a = out / "a", b = out / "b";
    BackgroundCli cable({"vlink", "--link1", a, "--link2", b});
    ASSERT_TRUE(cable.waitFor("end2: "));
    std::vector<std::string> env = Env(homeA);
    // Entries are number=device pairs separated by commas; the cable's links become ports 201 and
    // 202.
    env.back() = "VANTOR8_PORTS=201=" + a + ",202=" + b;
    const ProgramRun json = RunCli({"ports", "--json"}, env);
    ASSERT_EQ(json.exitCode, 0) << json.err;
    std::set<std::string> listed;
    for (const std::string& l : Lines(json.out)) {
        const size_t at = l.find("\"device\":\"");
        ASSERT_NE(at, std::string::npos) << l;
        // The prefix "device":" is 10 characters long; the device runs from there to the next
        // quote, e.g. a line holding "device":"/x/a" gives /x/a.
        const std::string device = l.substr(at + 10, l.find('"', at + 10) - at - 10);
        // Each port is kept as number=device, e.g. "201=" + a.
        listed.insert(std::to_string(JsonNumber(l, "number")) + "=" + device);
        if (device == a || device == b) {
            EXPECT_NE(l.find("\"kind\":\"pty\""), std::string::npos) << l;
            EXPECT_NE(l.find("\"in_use\":false"), std::string::npos) << l;  // the cable holds its own ends
        }
    }
    EXPECT_TRUE(listed.count("201=" + a)) << json.out;
    EXPECT_TRUE(listed.count("202=" + b)) << json.out;
    // The machine's serial ports /dev/ttyS0 to /dev/ttyS31, where present, must be listed as ports
    // 1 to 32, e.g. /dev/ttyS0 as 1.
    for (int i = 0; i < 32; ++i) {
        const std::string uart = "/dev/ttyS" + std::to_string(i);
        if (platform::portDeviceExists(uart)) {
            EXPECT_TRUE(listed.count(std::to_string(i + 1) + "=" + uart)) << uart;
        }
    }
    const ProgramRun table = RunCli({"ports"}, env);
    ASSERT_EQ(table.exitCode, 0) << table.err;
    // rfind at position 0 checks that the table starts with its header.
    EXPECT_EQ(table.out.rfind("PORT  DEVICE", 0), 0u) << table.out;
    // The table shows a link together with its target, the pty slave the cable made.
    EXPECT_NE(table.out.find(" 201  " + a + " -> /dev/pts/"), std::string::npos) << table.out;
}

// Runs the CLI with stderr on a terminal; what it drew there.
std::string RunOnTerminal(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    PtyPair terminal;
    const pid_t pid = ::fork();
    if (pid == 0) {
        // O_NOCTTY keeps the pty from becoming the child's controlling terminal.
        const int tty = ::open(terminal.slavePath().c_str(), O_RDWR | O_NOCTTY);
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, 0);
        ::dup2(null, 1);
        ::dup2(tty, 2);
        // putenv keeps these pointers, which stay valid because env lives in the caller until
        // execv copies the environment; the entries are added to the inherited environment.
        for (const std::string& e : env) ::putenv(const_cast<char*>(e.c_str()));
        std::vector<char*> argv{const_cast<char*>(VANTOR8_CLI)};
        for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(VANTOR8_CLI, argv.data());
        std::_Exit(127);
    }
    std::string drawn;
    // While the child runs, the pty is read in 100 ms slices so its buffer keeps draining and the
    // child is not held up writing; the read after the loop takes what arrived as it ended.
    for (int status = 0; ::waitpid(pid, &status, WNOHANG) == 0;) {
        const std::vector<uint8_t> got = terminal.read(4096, 100);
        drawn.append(got.begin(), got.end());
    }
    const std::vector<uint8_t> rest = terminal.read(4096, 100);
    return drawn.append(rest.begin(), rest.end());
}

TEST_F(FirstRun, AStatusLineOnATerminalOnly) {
    PtyPair line;
    const std::vector<std::string> args = {"record", line.slavePath(), "--duration", "1", "--data-dir", dataA.dir()};
    const std::string drawn = RunOnTerminal(args, Env(homeA));
    // \r and ESC [K return to the start of the line and clear it, so the status line is redrawn in
    // place; every counter is 0/0 because nothing is written to the line.
    EXPECT_NE(drawn.find("\r\033[KE1 0/0  S1 0/0  E2 0/0  S2 0/0  log "), std::string::npos) << drawn;
    EXPECT_NE(drawn.find("ring "), std::string::npos) << drawn;
    // --no-status draws nothing, even on a terminal.
    EXPECT_EQ(RunOnTerminal({"record", line.slavePath(), "--duration", "1", "--data-dir", dataA.dir(), "--no-status"},
                            Env(homeA))
                  .find("\033[K"),
              std::string::npos);
    const ProgramRun piped = RunCli(args, Env(homeA));
    ASSERT_EQ(piped.exitCode, 0) << piped.err;
    // With stderr captured instead of on a terminal, the status line is not drawn, so no carriage
    // return appears.
    EXPECT_EQ(piped.err.find('\r'), std::string::npos) << piped.err;
}

}  // namespace
}  // namespace vt8::test
