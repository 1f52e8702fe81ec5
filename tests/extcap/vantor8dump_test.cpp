// vantor8dump as Wireshark runs it: the extcap steps, the capture into a fifo
// on the demo link and on a port, the ways a capture ends, and the promise of
// listening only.
#include <gtest/gtest.h>
#include <poll.h>
#include <termios.h>
#include <unistd.h>

#include <filesystem>
#include <map>

#include "cli/cli_output.h"
#include "extcap/dump_capture.h"
#include "support/pty_pair.h"
#include "support/run_program.h"
#include "support/settings_fixtures.h"

namespace vt8::test {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TempDir;

ProgramRun RunDump(const std::vector<std::string>& args, const std::vector<std::string>& env) {
    return RunProgram(VANTOR8_DUMP, args, env);
}

std::vector<uint8_t> Hex(const std::string& hex) {
    std::vector<uint8_t> bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 3) bytes.push_back(static_cast<uint8_t>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return bytes;
}

// Bytes written to the port and waiting at the test's end of it (a closed
// port reads as an error there, which is no byte).
size_t BytesAtTheLine(const PtyPair& pty) {
    size_t bytes = 0;
    for (pollfd p{pty.master(), POLLIN, 0}; ::poll(&p, 1, 0) > 0 && (p.revents & POLLIN);) {
        uint8_t buf[256];
        const ssize_t n = ::read(pty.master(), buf, sizeof buf);
        if (n <= 0) break;
        bytes += static_cast<size_t>(n);
    }
    return bytes;
}

// The extcap lines of one kind ("arg", "value", "interface" ...).
std::vector<std::string> LinesOf(const std::string& out, const std::string& kind) {
    std::vector<std::string> lines;
    for (const std::string& l : Lines(out))
        if (l.starts_with(kind + " {")) lines.push_back(l);
    return lines;
}

// The value of {key=...} in an extcap line.
std::string Field(const std::string& line, const std::string& key) {
    const size_t at = line.find("{" + key + "=");
    if (at == std::string::npos) return {};
    const size_t from = at + key.size() + 2;
    return line.substr(from, line.find('}', from) - from);
}

// The folders of a user of the test's own: nothing of the real user's is read or written.
class DumpTest : public ::testing::Test {
protected:
    std::vector<std::string> Env() const {
        return {"HOME=" + home.dir(), "XDG_DATA_HOME=" + (home / "data"), "XDG_CONFIG_HOME=" + (home / "config"),
                "XDG_RUNTIME_DIR=" + runtime.dir(), "LC_ALL=C", "VANTOR8_PORTS=1=" + pty.slavePath()};
    }
    TempDir home, runtime, work;
    PtyPair pty;
};

TEST_F(DumpTest, TellsWiresharkItsInterfacesLinkTypeAndOptions) {
    const ProgramRun list = RunDump({"--extcap-interfaces", "--extcap-version=4.0"}, Env());
    ASSERT_EQ(list.exitCode, 0) << list.err;
    ASSERT_FALSE(LinesOf(list.out, "extcap").empty()) << list.out;
    const std::vector<std::string> interfaces = LinesOf(list.out, "interface");
    ASSERT_GE(interfaces.size(), 2u) << list.out;
    EXPECT_EQ(Field(interfaces[0], "value"), "vantor8-demo");
    bool port = false;
    for (const std::string& i : interfaces)
        port |= Field(i, "value") == "vantor8-port1" && Field(i, "display") == "Vantor8 port 1: " + pty.slavePath();
    EXPECT_TRUE(port) << list.out;
    EXPECT_EQ(Field(LinesOf(list.out, "control").at(0), "role"), "logger");

    const ProgramRun dlts = RunDump({"--extcap-interface", "vantor8-port1", "--extcap-dlts"}, Env());
    EXPECT_EQ(dlts.exitCode, 0) << dlts.err;
    EXPECT_EQ(Field(LinesOf(dlts.out, "dlt").at(0), "number"), "250");

    // Every option of a port with its default; each value belongs to an arg before it.
    const ProgramRun config = RunDump({"--extcap-interface", "vantor8-port1", "--extcap-config"}, Env());
    ASSERT_EQ(config.exitCode, 0) << config.err;
    std::map<std::string, std::string> calls;  // arg number -> call
    for (const std::string& a : LinesOf(config.out, "arg")) calls[Field(a, "number")] = Field(a, "call");
    std::map<std::string, std::string> defaults;  // call -> default value
    for (const std::string& v : LinesOf(config.out, "value")) {
        ASSERT_TRUE(calls.count(Field(v, "arg"))) << v;
        if (Field(v, "default") == "true") defaults[calls[Field(v, "arg")]] = Field(v, "value");
    }
    EXPECT_EQ(defaults["--emulate"], "off");
    EXPECT_EQ(defaults["--baud"], "9600");
    EXPECT_EQ(defaults["--parity"], "even");
    EXPECT_EQ(defaults["--mode"], "2");
    EXPECT_EQ(defaults["--hd"], "2");
    EXPECT_EQ(defaults["--com2"], "0");
    for (const char* call : {"--data-bits", "--stop-bits", "--station-byte", "--traffic", "--stations", "--log"}) {
        bool found = false;
        for (const auto& [number, c] : calls) found |= c == call;
        EXPECT_TRUE(found) << call;
    }
    // The demo link has its own line: only its log can be chosen.
    const ProgramRun demo = RunDump({"--extcap-interface", "vantor8-demo", "--extcap-config"}, Env());
    ASSERT_EQ(LinesOf(demo.out, "arg").size(), 1u) << demo.out;
    EXPECT_EQ(Field(LinesOf(demo.out, "arg")[0], "call"), "--log");

    const ProgramRun version = RunDump({"--version"}, Env());
    EXPECT_TRUE(version.out.starts_with("vantor8dump ")) << version.out;
}

TEST_F(DumpTest, BadValuesGetOneLineOnStderrAndAnErrorExit) {
    const std::string file = work / "capture.pcap";
    const std::vector<std::string> capture = {"--capture", "--fifo", file, "--extcap-interface", "vantor8-port1"};
    auto with = [&](std::vector<std::string> extra) {
        std::vector<std::string> args = capture;
        args.insert(args.end(), extra.begin(), extra.end());
        return args;
    };
    const struct {
        std::vector<std::string> args;
        const char* says;
    } cases[] = {
        {with({"--baud", "12345"}), "--baud: 12345 is not one of"},
        {with({"--parity", "sometimes"}), "--parity: 'sometimes' is not one of"},
        {with({"--data-bits", "9"}), "--data-bits: '9' is not a number in 5..8"},
        {with({"--hd", "3"}), "--hd: 3 is not 2, 4 or 6"},
        {with({"--station-byte", "perhaps"}), "--station-byte: 'perhaps' is neither on nor off"},
        {with({"--emulate", "bystander"}), "--emulate: 'bystander' is not one of"},
        {with({"--stations", "0,300"}), "--stations: '0,300' is not a list"},
        {with({"--com2", "999"}), "--com2: '999' is not a number"},
        {with({"--extcap-capture-filter", "vantor8"}), "capture filters are not supported"},
        {with({"--log", work / "capture.txt"}), "a log file ends in .lg8"},
        {with({"--frobnicate"}), "unknown option '--frobnicate'"},
        {{"--capture", "--fifo", file, "--extcap-interface", "vantor8-port999"}, "no such interface"},
        {{"--capture", "--extcap-interface", "vantor8-port1"}, "--fifo FILE is missing"},
        {{"--extcap-config", "--extcap-interface", "eth0"}, "eth0: no such interface"},
        {{"--extcap-dlts"}, "--extcap-interface NAME is missing"},
        {{}, "nothing to do"},
    };
    for (const auto& c : cases) {
        const ProgramRun run = RunDump(c.args, Env());
        SCOPED_TRACE(c.says);
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
        EXPECT_TRUE(run.err.starts_with("vantor8dump")) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
    // Nothing was sent to the port while the values were refused.
    EXPECT_EQ(BytesAtTheLine(pty), 0u);
}

TEST_F(DumpTest, ALiveDemoCaptureIsTheExportOfTheLogKeptBesideIt) {
    const std::string log = work / "demo.lg8";
    DumpCapture dump(work.dir(), {"--extcap-interface", "vantor8-demo", "--log", log}, Env());
    ASSERT_TRUE(dump.waitForFrames(12)) << dump.err();
    dump.closeFifo();
    ASSERT_EQ(dump.waitForExit(), 0) << dump.err();
    EXPECT_EQ(dump.err(), "");

    // Every frame as the exporter writes it from the log, in order; the log
    // may hold a few frames more, logged while the capture was stopping.
    const std::string pcap = work / "demo.pcap";
    ASSERT_EQ(RunCli({"export", log, "--pcap", pcap}, Env()).exitCode, 0);
    const std::string exported = ReadBytes(pcap);
    ASSERT_EQ(dump.stream.substr(0, 24), exported.substr(0, 24));
    const std::vector<CapturedFrame> live = dump.frames(), fromLog = PcapRecords(exported);
    ASSERT_GE(fromLog.size(), live.size());
    for (size_t i = 0; i < live.size(); ++i) EXPECT_EQ(live[i].record, fromLog[i].record) << "frame " << i + 1;
    EXPECT_NE(RunCli({"info", log}, Env()).out.find("closed properly: yes"), std::string::npos);

    // The demo kept its files to itself: the user's folders are as they were.
    EXPECT_FALSE(fs::exists(home / "data"));
    EXPECT_FALSE(fs::exists(home / "config"));
    EXPECT_TRUE(fs::is_empty(runtime.dir()));
}

TEST_F(DumpTest, EndsCleanlyHoweverWiresharkStopsIt) {
    enum Stop { FifoClosed, ControlPipeClosed, Terminated, Interrupted };
    for (const Stop stop : {FifoClosed, ControlPipeClosed, Terminated, Interrupted}) {
        SCOPED_TRACE(stop);
        TempDir dir;
        const std::string log = dir / "capture.lg8";
        DumpCapture dump(dir.dir(), {"--extcap-interface", "vantor8-demo", "--log", log}, Env(), true);
        ASSERT_TRUE(dump.openControlIn());
        // Wireshark says it is ready; the Log button's window learns what is captured.
        dump.writeControl(std::string("T\0\0\2\0\0", 6));
        ASSERT_TRUE(dump.waitForControlText("demo link")) << dump.controlText;
        ASSERT_TRUE(dump.waitForFrames(2)) << dump.err();
        if (stop == FifoClosed) dump.closeFifo();
        if (stop == ControlPipeClosed) dump.closeControlIn();
        if (stop == Terminated) dump.signal(SIGTERM);
        if (stop == Interrupted) dump.signal(SIGINT);
        ASSERT_EQ(dump.waitForExit(), 0) << dump.err();
        EXPECT_EQ(dump.err(), "");
        const ProgramRun info = RunCli({"info", log}, Env());
        EXPECT_NE(info.out.find("closed properly: yes"), std::string::npos) << info.out;
    }
}

// The port's other end is held by the test: whatever vantor8dump wrote to the
// port is waiting there when the capture has ended.
TEST_F(DumpTest, ListeningOnlyNothingReachesTheLineInAnyMode) {
    const struct {
        const char* mode;
        const char* frame;
    } modes[] = {
        {"2", "68 06 06 68 02 01 00 0D B1 B2 73 16"},
        // Through a line interface, which would otherwise get its parameters first.
        {"1", "68 0D 0D 68 02 01 00 47 05 41 14 10 01 02 03 04 65 23 16"},
    };
    // A line echoes nothing: no byte comes back but what the capture sends.
    termios raw{};
    ASSERT_EQ(::tcgetattr(pty.master(), &raw), 0);
    ::cfmakeraw(&raw);
    ASSERT_EQ(::tcsetattr(pty.master(), TCSANOW, &raw), 0);
    for (const auto& m : modes) {
        SCOPED_TRACE(m.mode);
        TempDir dir;
        DumpCapture dump(dir.dir(), {"--extcap-interface", "vantor8-port1", "--mode", m.mode}, Env());
        // Sent until the capture shows it: the port opens once the fifo is open.
        for (int i = 0; i < 100 && dump.frames().size() < 3; ++i) {
            pty.write(Hex(m.frame));
            dump.waitForFrames(dump.frames().size() + 1, 1);
        }
        const std::vector<CapturedFrame> frames = dump.frames();
        ASSERT_GE(frames.size(), 3u) << dump.err();
        for (const CapturedFrame& f : frames) {
            EXPECT_EQ(f.event, 2);  // received
            EXPECT_EQ(std::vector<uint8_t>(f.bytes.begin(), f.bytes.end()), Hex(m.frame));
        }
        dump.closeFifo();
        ASSERT_EQ(dump.waitForExit(), 0) << dump.err();
        EXPECT_EQ(BytesAtTheLine(pty), 0u) << "vantor8dump wrote to the line";
    }
}

}  // namespace
}  // namespace vt8::test
