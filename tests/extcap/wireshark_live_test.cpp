// vantor8dump run by the real tshark, installed as a user installs it from a
// build tree: a link to it in the personal extcap folder and the dissector in
// the personal plugin folder of a home of the test's own. Skipped when tshark
// is not installed.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "cli/background_cli.h"
#include "cli/cli_output.h"
#include "extcap/dump_capture.h"
#include "support/pty_pair.h"
#include "support/run_program.h"
#include "support/settings_fixtures.h"
#include "tools/tshark_support.h"

namespace vt8::test {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TempDir;

// A folder of `tshark -G folders`; empty when tshark names none such.
std::string TsharkFolder(const std::string& folders, const std::string& name) {
    for (const std::string& line : Lines(folders)) {
        if (!line.starts_with(name + ":")) continue;
        const size_t at = line.find_first_not_of(" \t", name.size() + 1);
        return at == std::string::npos ? std::string() : line.substr(at);
    }
    return {};
}

// Whether a process holds the port's lock, as the program takes it on opening a port.
bool PortHeld(const std::string& device) {
    const int fd = ::open(device.c_str(), O_RDONLY | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) return errno == EBUSY;
    const bool held = ::flock(fd, LOCK_EX | LOCK_NB) != 0;
    ::close(fd);
    return held;
}

class WiresharkLive : public ::testing::Test {
protected:
    void SetUp() override {
        tshark = FindTshark();
        if (tshark.empty()) GTEST_SKIP() << "tshark is not installed (scripts/setup installs it)";
        // Wireshark 4.2 and later name their personal extcap folder; 4.0 looks in its configuration folder.
        const ProgramRun folders = RunProgram(tshark, {"-G", "folders"}, Env());
        std::string extcap = TsharkFolder(folders.out, "Personal Extcap path");
        if (extcap.empty()) extcap = home / ".config/wireshark/extcap";
        const std::string plugins = TsharkFolder(folders.out, "Personal Lua Plugins");
        ASSERT_TRUE(plugins.starts_with(home.dir())) << folders.out;
        fs::create_directories(extcap);
        fs::create_directories(plugins);
        fs::create_symlink(VANTOR8_DUMP, fs::path(extcap) / "vantor8dump");
        fs::create_symlink(fs::path(VANTOR8_SOURCE_DIR) / "tools/wireshark/vantor8.lua", fs::path(plugins) / "vantor8.lua");
    }

    std::vector<std::string> Env() const {
        return {"HOME=" + home.dir(), "XDG_CONFIG_HOME=" + (home / ".config"), "XDG_DATA_HOME=" + (home / "data"),
                "XDG_RUNTIME_DIR=" + runtime.dir(), "LC_ALL=C", "VANTOR8_PORTS=" + ports};
    }

    std::string tshark;
    std::string ports;
    TempDir home, runtime, work, data;
};

TEST_F(WiresharkLive, TsharkListsTheDemoAndThePorts) {
    PtyPair pty;
    ports = "1=" + pty.slavePath();
    const ProgramRun list = RunProgram(tshark, {"-D"}, Env());
    ASSERT_EQ(list.exitCode, 0) << list.err;
    EXPECT_NE(list.out.find(". vantor8-demo (Vantor8 demo link (built in, no hardware))\n"), std::string::npos)
        << list.out;
    EXPECT_NE(list.out.find(". vantor8-port1 (Vantor8 port 1: " + pty.slavePath()), std::string::npos) << list.out;
}

// What tshark shows live, frame by frame, is what the export of the log kept
// beside the capture says of the same entries.
TEST_F(WiresharkLive, ALiveDemoCaptureDecodesAsTheExportedLog) {
    const std::string log = work / "live.lg8";
    std::vector<std::string> args = {"-n", "-i", "vantor8-demo", "-o", "extcap.vantor8_demo.log:" + log, "-a",
                                     "duration:3"};
    for (const std::string& f : DissectedFields()) args.push_back(f);
    const ProgramRun live = RunProgram(tshark, args, Env());
    ASSERT_EQ(live.exitCode, 0) << live.err;
    const std::vector<Dissected> frames = ParseDissected(live.out);
    ASSERT_GE(frames.size(), 5u) << live.out << live.err;

    const ProgramRun json = RunCli({"export", log, "--json", "--lang", "usa"}, Env());
    ASSERT_EQ(json.exitCode, 0) << json.err;
    const std::vector<std::string> entries = FrameEntries(json.out);
    // The log may hold a few frames more, logged while the capture stopped.
    ASSERT_GE(entries.size(), frames.size());
    EXPECT_GT(ExpectFramesReadAsJson(frames, entries, CaptureMode::Direct), 0);
    EXPECT_NE(RunCli({"info", log}, Env()).out.find("closed properly: yes"), std::string::npos);
}

// Listening on one end of a virtual cable while a monitor plays a central
// station on the other: every telegram it sent is in the capture, byte for
// byte, and it received nothing.
TEST_F(WiresharkLive, ListeningOnACableEndSeesEveryTelegramAndSendsNothing) {
    const std::string a = work / "a", b = work / "b";
    BackgroundCli cable({"vlink", "--link1", a, "--link2", b});
    ASSERT_TRUE(cable.waitFor("end2: "));
    ports = "1=" + a;
    const std::string pcap = work / "cable.pcap";
    BackgroundCli capture(tshark, {"-n", "-i", "vantor8-port1", "-w", pcap, "-F", "pcap", "-P", "-l", "-T", "fields",
                                   "-e", "frame.number"},
                          Env());
    // The capture listens once vantor8dump holds the port.
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!PortHeld(a) && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    ASSERT_TRUE(PortHeld(a));

    const std::string log = work / "central.lg8";
    // Polling with nobody to answer, and three telegrams of its own: traffic of several kinds.
    const ProgramRun central = RunCli({"monitor", b, "--baud", "9600", "--emulate", "central", "--traffic", "polling",
                                       "--stations", "5", "--start-telegram", "1", "--start-telegram", "2",
                                       "--start-telegram", "3", "--duration", "3", "--data-dir", data.dir(), "--log",
                                       log, "--no-status", "--format", "5"},
                                      Env());
    ASSERT_EQ(central.exitCode, 0) << central.err;
    const ProgramRun json = RunCli({"export", log, "--json"}, Env());
    std::vector<std::string> sent;
    size_t received = 0;
    for (const std::string& e : FrameEntries(json.out)) {
        if (JsonNumber(e, "dir") == 2) sent.push_back(JsonText(e, "bytes"));
        received += JsonNumber(e, "dir") == 1;
    }
    ASSERT_GE(sent.size(), 3u) << json.out;
    EXPECT_EQ(received, 0u) << "the listening end sent something";

    // tshark prints a frame once it is in the file.
    ASSERT_TRUE(capture.waitForLines(sent.size())) << capture.printed;
    EXPECT_EQ(capture.stop(SIGINT), 0);
    const std::vector<CapturedFrame> frames = PcapRecords(ReadBytes(pcap));
    ASSERT_EQ(frames.size(), sent.size());
    for (size_t i = 0; i < frames.size(); ++i) {
        EXPECT_EQ(frames[i].event, 2);
        std::string hex;
        for (const char c : frames[i].bytes) {
            char h[4];
            std::snprintf(h, sizeof h, "%s%02X", hex.empty() ? "" : " ", static_cast<uint8_t>(c));
            hex += h;
        }
        EXPECT_EQ(hex, sent[i]) << "frame " << i + 1;
    }
}

}  // namespace
}  // namespace vt8::test
