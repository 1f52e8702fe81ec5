// The Wireshark dissector in tools/wireshark/ read by the real tshark: what it
// says of each frame of a capture must be what the program says of it.
// Skipped when tshark is not installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cli/background_cli.h"
#include "cli/cli_output.h"
#include "support/run_program.h"
#include "support/settings_fixtures.h"
#include "tools/tshark_support.h"

namespace vt8::test {
namespace {

using testing::TempDir;
using testing::WriteBytes;

class WiresharkDissector : public ::testing::Test {
protected:
    void SetUp() override {
        tshark = FindTshark();
        if (tshark.empty()) GTEST_SKIP() << "tshark is not installed (scripts/setup installs it)";
    }

    // A fresh user for both programs: tshark reads no personal preferences or
    // plugins (an installed copy of the dissector would clash with this one).
    // As root tshark warns on stderr and still runs the script.
    std::vector<std::string> Env() const {
        return {"HOME=" + home.dir(), "XDG_CONFIG_HOME=" + home.dir(), "XDG_DATA_HOME=" + home.dir(),
                "XDG_RUNTIME_DIR=" + home.dir(), "WIRESHARK_CONFIG_DIR=" + home.dir(), "LC_ALL=C",
                "VANTOR8_PORTS="};
    }

    // What the dissector says of each frame; `prefs` are its preferences for this run.
    std::vector<Dissected> Dissect(const std::string& pcap, const std::vector<std::string>& prefs = {}) {
        std::vector<std::string> args = {"-n", "-X",
                                         "lua_script:" + std::string(VANTOR8_SOURCE_DIR) + "/tools/wireshark/vantor8.lua",
                                         "-r", pcap};
        for (const std::string& p : prefs) args.insert(args.end(), {"-o", p});
        for (const std::string& f : DissectedFields()) args.push_back(f);
        const ProgramRun run = RunProgram(tshark, args, Env());
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.err.find("Lua"), std::string::npos) << run.err;
        return ParseDissected(run.out);
    }

    // Exports the log to JSON and to a capture, and compares each frame.
    void ExpectCaptureReadsAsJson(const std::string& log, CaptureMode mode) {
        const ProgramRun json = RunCli({"export", log, "--json", "--lang", "usa"}, Env());
        ASSERT_EQ(json.exitCode, 0) << json.err;
        const std::string pcap = log + ".pcap";
        ASSERT_EQ(RunCli({"export", log, "--pcap", pcap}, Env()).exitCode, 0);

        const std::vector<std::string> entries = FrameEntries(json.out);
        const std::vector<Dissected> frames = Dissect(pcap);
        ASSERT_EQ(frames.size(), entries.size());
        ASSERT_GE(frames.size(), 5u) << "too little traffic to compare";
        EXPECT_GT(ExpectFramesReadAsJson(frames, entries, mode), 0);
    }

    std::string tshark;
    TempDir home, work, data;
};

TEST_F(WiresharkDissector, ADemoCaptureReadsAsTheJsonExportSaysIt) {
    const std::string log = work / "demo.lg8";
    const ProgramRun demo = RunCli({"demo", "--duration", "3", "--log", log}, Env());
    ASSERT_EQ(demo.exitCode, 0) << demo.err;
    ExpectCaptureReadsAsJson(log, CaptureMode::Direct);
}

// Line interface mode through the simulated interface, whose line spoils
// every second telegram: check bits wrong, and a cyclic telegram without a
// sequence number is not plausible on receipt.
TEST_F(WiresharkDissector, ALineInterfaceCaptureReadsAsTheJsonExportSaysIt) {
    const std::string end1 = work / "end1", end2 = work / "end2", log = work / "pcm.lg8";
    BackgroundCli cable({"vlink", "--link1", end1, "--link2", end2});
    ASSERT_TRUE(cable.waitFor("end2:"));
    BackgroundCli line({"linesim", "--port", end2, "--corrupt-every", "2"});
    ASSERT_TRUE(line.waitFor("answering on"));
    const ProgramRun run = RunCli({"record", end1, "--mode", "1", "--emulate", "central", "--log", log, "--duration",
                                   "3", "--data-dir", data.dir(), "--start-telegram", "1", "--start-telegram", "2",
                                   "--start-telegram", "3"},
                                  Env());
    ASSERT_EQ(run.exitCode, 0) << run.err;
    ExpectCaptureReadsAsJson(log, CaptureMode::Interface);
}

// Receptions the engine's receiver judges (`decode --json`), as receive events
// of a capture: the dissector must give each the same status and station.
struct Reception {
    const char* mode;
    const char* hd;
    const char* hex;
};

std::string Le32(uint32_t v) {
    std::string s;
    for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
    return s;
}

constexpr char kReceive = 2, kTransmit = 1, kFramingError = 7;

struct CaptureFrame {
    char event;
    std::string bytes;
};

// The capture layout the exporter writes: link type 250, a 12-byte serial
// event header in front of each frame.
std::string Capture(const std::vector<CaptureFrame>& frames) {
    std::string out = Le32(0xA1B2C3D4) + std::string("\x02\x00\x04\x00", 4) + Le32(0) + Le32(0) + Le32(65535) +
                      Le32(250);
    for (const CaptureFrame& f : frames) {
        const uint32_t size = static_cast<uint32_t>(12 + f.bytes.size());
        out += Le32(1) + Le32(0) + Le32(size) + Le32(size);
        out += std::string("\0\0\0\1\0\0\0\0", 8) + f.event + std::string(3, '\0') + f.bytes;
    }
    return out;
}

std::string Unhex(const std::string& hex) {
    std::string bytes;
    for (size_t i = 0; i + 1 < hex.size(); i += 3) bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    return bytes;
}

// What the receiver says of each reception (`decode --json`, the station
// byte on or off), its frames written as receive events into the capture
// `pcap`. A reception the receiver cuts into several frames gives several.
std::vector<std::string> JudgeIntoCapture(const std::vector<Reception>& receptions, const char* stationByte,
                                          const std::string& pcap, const std::vector<std::string>& env) {
    std::vector<CaptureFrame> frames;
    std::vector<std::string> judged;
    for (const Reception& r : receptions) {
        const ProgramRun run = RunCli({"decode", "--mode", r.mode, "--hd", r.hd, "--station-byte", stationByte,
                                       "--json", "--lang", "usa", r.hex},
                                      env);
        EXPECT_EQ(run.exitCode, 0) << r.hex << ": " << run.err;
        for (const std::string& line : FrameEntries(run.out)) {
            judged.push_back(line);
            frames.push_back({kReceive, Unhex(JsonText(line, "bytes"))});
        }
    }
    WriteBytes(pcap, Capture(frames));
    return judged;
}

TEST_F(WiresharkDissector, StatusesOfDamagedAndInterfaceFramesAreTheReceiversOwn) {
    const std::vector<Reception> receptions = {
        // Direct mode: fixed frames sound, with a wrong checksum, cut short.
        {"2", "2", "10 05 00 05 16"},
        {"2", "2", "10 05 00 06 16"},
        {"2", "2", "10 05 00 05 17"},
        // A short telegram to the global station with a code.
        {"2", "2", "10 80 00 80 16"},
        // Variable frames: checksum, end byte, length bytes, second start byte.
        {"2", "2", "68 06 06 68 01 40 01 00 01 80 C4 16"},
        {"2", "2", "68 06 06 68 01 40 01 00 01 80 C3 17"},
        {"2", "2", "68 06 07 68 01 40 01 00 01 80 C3 16"},
        {"2", "2", "68 03 03 68"},
        // Byte count wrong for the length class; data kind without a sequence number.
        {"2", "2", "68 06 06 68 01 40 01 10 01 80 D3 16"},
        {"2", "2", "68 06 06 68 01 80 01 00 01 80 03 16"},
        // Bytes without a start byte.
        {"2", "2", "01 02 03"},
        // Line interface mode: sound telegrams with Hd 2, 4 and 6, a flipped
        // bit, the interface's error 12, a short telegram, parameters accepted.
        {"1", "2", "68 0D 0D 68 02 01 00 47 05 41 14 10 01 02 03 04 65 23 16"},
        {"1", "4", "68 0E 0E 68 02 01 00 4F 05 41 14 10 01 02 03 04 A5 39 A4 16"},
        {"1", "6", "68 0F 0F 68 02 01 00 55 05 41 14 10 01 02 03 04 C5 C3 06 5A 16"},
        {"1", "6", "68 0F 0F 68 02 01 00 55 0D 41 14 10 01 02 03 04 C5 C3 06 62 16"},
        {"1", "6", "68 0F 0F 68 02 01 0C 55 05 41 14 10 01 02 03 04 C5 C3 06 66 16"},
        {"1", "4", "68 0C 0C 68 02 03 00 3B 05 00 00 02 AA 55 08 00 4E 16"},
        {"1", "2", "68 06 06 68 02 01 00 0D 05 18 2D 16"},
        {"1", "2", "68 04 04 68 01 00 00 00 01 16"},
    };
    // Mode 1 frames are told from mode 2 ones by their interface header.
    const std::string pcap = work / "receptions.pcap";
    const std::vector<std::string> judged = JudgeIntoCapture(receptions, "on", pcap, Env());
    const std::vector<Dissected> dissected = Dissect(pcap);
    ASSERT_EQ(dissected.size(), judged.size());
    for (size_t i = 0; i < judged.size(); ++i) {
        SCOPED_TRACE(judged[i]);
        const long stat = JsonNumber(judged[i], "stat");
        EXPECT_EQ(dissected[i].status, std::to_string(stat));
        if (stat == 40 && JsonNumber(judged[i], "kind") == 3) {
            EXPECT_EQ(dissected[i].station, std::to_string(JsonNumber(judged[i], "station")));
        }
    }
}

// Without the station byte the program files no telegram under a station,
// and neither may the dissector: else vantor8.station == 1 finds a fixed
// frame whose first byte is 81 that the program files under station 0.
TEST_F(WiresharkDissector, WithoutTheStationByteNoTelegramGetsAStation) {
    const std::vector<Reception> receptions = {
        {"2", "2", "10 81 05 86 16"},
        {"2", "2", "10 05 00 05 16"},
        {"2", "2", "10 80 00 80 16"},
        {"2", "2", "68 05 05 68 40 01 00 01 80 C2 16"},
        {"2", "2", "68 06 06 68 01 40 01 00 01 80 C3 16"},
        {"1", "2", "68 06 06 68 02 01 00 0D 05 18 2D 16"},
        {"1", "4", "68 0E 0E 68 02 01 00 4F 05 41 14 10 01 02 03 04 A5 39 A4 16"},
    };
    const std::string pcap = work / "no-station-byte.pcap";
    const std::vector<std::string> judged = JudgeIntoCapture(receptions, "off", pcap, Env());
    const std::vector<Dissected> dissected = Dissect(pcap, {"vantor8.station_byte:FALSE"});
    ASSERT_EQ(dissected.size(), judged.size());
    int telegrams = 0;
    for (size_t i = 0; i < judged.size(); ++i) {
        SCOPED_TRACE(judged[i]);
        EXPECT_EQ(dissected[i].status, std::to_string(JsonNumber(judged[i], "stat")));
        if (JsonNumber(judged[i], "kind") != 3) continue;
        ++telegrams;
        EXPECT_EQ(JsonNumber(judged[i], "station"), 0);
        EXPECT_EQ(dissected[i].station, "");
    }
    EXPECT_GE(telegrams, 5);
}

// What the log kept beside the bytes and the exporter turned into the event:
// a line error, and bytes the program sent without a frame (a bit telegram).
TEST_F(WiresharkDissector, LineErrorsAndUnframedSendingComeFromTheEvent) {
    const std::string sound = Unhex("68 06 06 68 01 40 01 00 01 80 C3 16");
    const std::string bad = Unhex("68 06 06 68 01 40 01 00 01 80 C4 16");
    const std::string loose = Unhex("01 02 03");
    const std::string pcap = work / "events.pcap";
    WriteBytes(pcap, Capture({{kFramingError, sound}, {kFramingError, bad}, {kFramingError, loose},
                              {kTransmit, loose}, {kTransmit, sound}}));
    const std::vector<Dissected> d = Dissect(pcap);
    ASSERT_EQ(d.size(), 5u);
    EXPECT_EQ(d[0].status, "24");
    EXPECT_EQ(d[1].status, "24");
    EXPECT_EQ(d[2].status, "1");
    EXPECT_EQ(d[3].status, "51");
    EXPECT_EQ(d[3].direction, "S");
    EXPECT_EQ(d[4].status, "40");
    EXPECT_EQ(d[4].station, "1");
}

}  // namespace
}  // namespace vt8::test
