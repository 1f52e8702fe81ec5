// The link commands as programs: decode, monitor with export and info reading
// its log back, the virtual cable, the simulated line interface, and the
// messages for bad input.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <thread>

#include "cli/background_cli.h"
#include "cli/cli_output.h"
#include "core/foundation/record_defaults.h"
#include "core/log/filter_file.h"
#include "progdevice/prog_test_support.h"
#include "support/pty_pair.h"
#include "support/run_program.h"
#include "support/settings_fixtures.h"

namespace vt8::test {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

// A minimal well-formedness check of one JSON object line: quotes close,
// escapes are escapes, braces and brackets balance outside strings.
bool LooksLikeJsonObject(const std::string& line) {
    // Only the outer shape is checked, not keys, values or commas; e.g. {"a":"b\"c"} passes and a
    // raw newline inside a string fails.
    if (line.empty() || line.front() != '{' || line.back() != '}') return false;
    int depth = 0;
    bool inString = false;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        if (inString) {
            // A backslash skips the next character, so an escaped quote does not end the string; a
            // raw byte below 0x20 inside a string is rejected.
            if (c == '\\') ++i;
            else if (c == '"') inString = false;
            else if (static_cast<unsigned char>(c) < 0x20) return false;
        } else if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            ++depth;
        } else if (c == '}' || c == ']') {
            // Only the nesting count is kept, not whether a '}' closes a '{' or a '['; a closer
            // before any opener makes depth negative and fails at once.
            if (--depth < 0) return false;
        }
    }
    // An unclosed string or an open brace at the end fails.
    return depth == 0 && !inString;
}

// A one-line message on stderr, nothing on stdout.
void ExpectOneLineError(const ProgramRun& run, int code, const std::string& fragment) {
    // One message line on stderr, empty stdout, the expected code and the fragment; in these tests
    // usage errors use 2 and unusable files or ports use 1.
    EXPECT_EQ(run.exitCode, code) << run.err;
    EXPECT_TRUE(run.out.empty()) << run.out;
    EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
    EXPECT_NE(run.err.find(fragment), std::string::npos) << run.err;
}

TEST(DecodeCli, FramesGetTheStatusesOfReceiverAndAcceptance) {
    // In the first frame the user bytes 02 01 00 0D B1 B2 sum to 0x173, whose low byte 73 is the
    // checksum; 4 header bytes, 6 user bytes, the checksum and 16 make lg 12, and the second frame
    // differs only in that byte.
    const struct {
        const char* mode;
        const char* hex;
        int stat;
        int lg;
    } cases[] = {
        {"2", "68 06 06 68 02 01 00 0D B1 B2 73 16", 40, 12},
        {"2", "68 06 06 68 02 01 00 0D B1 B2 74 16", 28, 12},  // checksum wrong, still 12 bytes
        {"2", "68 03 03 68", 8, 4},                            // length below 4: closed after four bytes
        {"2", "10 05 00 05 16", 40, 5},                        // fixed frame: short telegram to station 5
        {"2", "10 05 00 06 16", 27, 5},
        {"2", "55 55", 5, 2},                                  // no start byte
        {"0", "68 04 04 68 01 00 00 00 01 16", 53, 10},         // the interface took the parameters
    };
    // Each hex string is one argument and must give exactly one JSON line with the expected stat
    // and length.
    for (const auto& c : cases) {
        const ProgramRun run = RunCli({"decode", "--lang", "usa", "--json", "--mode", c.mode, c.hex});
        ASSERT_EQ(run.exitCode, 0) << c.hex << run.err;
        const std::vector<std::string> lines = Lines(run.out);
        ASSERT_EQ(lines.size(), 1u) << c.hex << "\n" << run.out;
        EXPECT_TRUE(LooksLikeJsonObject(lines[0])) << lines[0];
        EXPECT_EQ(JsonNumber(lines[0], "stat"), c.stat) << c.hex;
        EXPECT_EQ(JsonNumber(lines[0], "lg"), c.lg) << c.hex;
    }
}

TEST(DecodeCli, BlocksAreArgumentsAndTextFollowsTheFormat) {
    // A frame split over two blocks is one frame; a second frame follows.
    const ProgramRun run =
        RunCli({"decode", "--lang", "usa", "--format", "6", "68 06 06 68 02 01", "00 0D B1 B2 73 16 10 05 00 05 16"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    std::vector<std::string> lines;
    // Empty lines between entries are dropped before counting.
    for (const std::string& l : Lines(run.out))
        if (!l.empty()) lines.push_back(l);
    ASSERT_EQ(lines.size(), 2u) << run.out;
    // Format 6 prints the direction, the byte range such as 1-12 and the bytes in groups of four;
    // rfind at 0 tests the prefix only.
    EXPECT_EQ(lines[0].rfind("E1   1-12:  68 06 06 68  02 01 00 0D  B1 B2 73 16", 0), 0u) << run.out;
    EXPECT_EQ(lines[1].rfind("E1    1-5:  10 05 00 05  16", 0), 0u) << run.out;

    // Both malformed inputs are refused with the input quoted in the message.
    ExpectOneLineError(RunCli({"decode", "68 0G"}), 2, "'68 0G'");
    ExpectOneLineError(RunCli({"decode", "680"}), 2, "'680'");
    // --hd 3 is refused with the option named.
    ExpectOneLineError(RunCli({"decode", "--hd", "3", "68"}), 2, "--hd");
}

// A command with even parity (type 19) in logical states: the same data
// line with and without the time column, with the parity in words.
TEST(DecodeCli, CommandParityWithAndWithoutTimeColumn) {
    // Each language is run with the time column off (0) and on (1).
    for (const auto& [lang, even] : {std::pair{"usa", "  even parity"}, std::pair{"ger", "  Parität gerade"}}) {
        std::string dataLine[2];
        for (int time = 0; time < 2; ++time) {
            const ProgramRun run = RunCli({"decode", "--lang", lang, "--format", "3", "--time", time ? "on" : "off",
                                           "68 06 06 68 03 40 C8 00 5A F3 58 16"});
            ASSERT_EQ(run.exitCode, 0) << run.err;
            // Only the last line starting "E1 " is kept from each run.
            for (const std::string& l : Lines(run.out))
                if (l.rfind("E1 ", 0) == 0) dataLine[time] = l;
        }
        // The parity appears in the language's words and no '%' is printed; the time option must
        // not change that line.
        EXPECT_TRUE(dataLine[0].ends_with(even)) << dataLine[0];
        EXPECT_EQ(dataLine[0].find('%'), std::string::npos) << dataLine[0];
        EXPECT_EQ(dataLine[1], dataLine[0]);
    }
}

// A cable's far end written to by the test while a command runs.
class Feeder {
public:
    // The thread starts in the constructor and writes the frame every 100 ms until stop_ is set;
    // pty_ is a reference, so the PtyPair must outlive the Feeder.
    Feeder(const PtyPair& pty, std::vector<uint8_t> frame) : pty_(pty), frame_(std::move(frame)) {
        thread_ = std::thread([this] {
            while (!stop_) {
                pty_.write(frame_);
                ::usleep(100000);
            }
        });
    }
    ~Feeder() {
        // stop_ is atomic because the thread reads it while the destructor sets it; join waits out
        // a write in progress and the sleep, so destruction can take about 100 ms.
        stop_ = true;
        thread_.join();
    }

private:
    const PtyPair& pty_;
    std::vector<uint8_t> frame_;
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

class MonitorCli : public ::testing::Test {
protected:
    // A fresh user: data, settings and lock folders of the test's own, English texts.
    std::vector<std::string> Env() const {
        return {"XDG_DATA_HOME=" + home.dir(), "XDG_CONFIG_HOME=" + home.dir(),
                "XDG_RUNTIME_DIR=" + home.dir(), "LC_ALL=C", "VANTOR8_PORTS="};
    }
    ProgramRun Monitor(std::vector<std::string> extra) {
        // The fixed part binds port 1 to the pty and gives channel 2 no port; extra options are
        // appended after it.
        std::vector<std::string> args = {"monitor", "--data-dir", data.dir(), "--port", "1=" + pty.slavePath(),
                                         "--com1", "1", "--com2", "0"};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunCli(args, Env());
    }
    // New for each test: home for the XDG folders, data for the data directory, out for the files
    // the tests make.
    TempDir home, data, out;
    PtyPair pty;
};

TEST_F(MonitorCli, RecordsALogThatExportAndInfoReadBack) {
    const std::string log = out / "m.lg8";
    ProgramRun mon;
    {
        // A sound telegram, a damaged one and bytes outside any frame, again and again.
        Feeder feed(pty, {0x68, 0x06, 0x06, 0x68, 0x02, 0x01, 0x00, 0x0D, 0xB1, 0xB2, 0x73, 0x16,
                          0x68, 0x06, 0x06, 0x68, 0x02, 0x01, 0x00, 0x0D, 0xB1, 0xB2, 0x74, 0x16});
        // The Feeder's block ends right after the run, so nothing more is written while the
        // results are checked.
        mon = Monitor({"--log", log, "--json", "--duration", "2"});
    }
    ASSERT_EQ(mon.exitCode, 0) << mon.err;
    const std::vector<std::string> entries = Lines(mon.out);
    // Two seconds of a frame pair every 100 ms give many entries; six is a low floor.
    ASSERT_GE(entries.size(), 6u) << mon.out;
    size_t frames = 0, sound = 0, damaged = 0;
    for (const std::string& e : entries) {
        ASSERT_TRUE(LooksLikeJsonObject(e)) << e;
        // Every entry carries these keys whatever its kind.
        for (const char* key : {"\"nr\":", "\"time\":", "\"dir_name\":", "\"status\":", "\"bytes\":", "\"lines\":["})
            EXPECT_NE(e.find(key), std::string::npos) << key << " in " << e;
        const long kind = JsonNumber(e, "kind");
        // Entries of kinds 0, 3, 5 and 6 with bytes are counted as frames; the pcap export below
        // must hold one record for each.
        if ((kind == 0 || kind == 3 || kind == 5 || kind == 6) && JsonNumber(e, "lg") > 0) ++frames;
        sound += JsonNumber(e, "stat") == 40;
        damaged += JsonNumber(e, "stat") == 28;
    }
    EXPECT_GT(sound, 0u);
    EXPECT_GT(damaged, 0u);

    const ProgramRun info = RunCli({"info", log}, Env());
    ASSERT_EQ(info.exitCode, 0) << info.err;
    // info's entry count must equal the number of JSON lines the monitor printed.
    EXPECT_NE(info.out.find("entries: " + std::to_string(entries.size()) + "\n"), std::string::npos) << info.out;
    EXPECT_NE(info.out.find("closed properly: yes"), std::string::npos) << info.out;

    const ProgramRun json = RunCli({"export", log, "--json"}, Env());
    ASSERT_EQ(json.exitCode, 0) << json.err;
    EXPECT_EQ(Lines(json.out).size(), entries.size());

    // The output filter: the telegrams came on E1, a filter for E2 passes only
    // the port's own entries.
    T_Filter e2;
    SetDefaults(e2);
    // With ekmsk 4 only the entries of kind 4 may remain, counted from the monitor's own output,
    // and none of kind 3; with ekmsk 1 every entry passes.
    e2.ekmsk = 4;
    const std::string filter = out / "e2.flt";
    ASSERT_TRUE(SaveFilterFile(filter, e2));
    const ProgramRun filtered = RunCli({"export", log, "--json", "--filter", filter}, Env());
    ASSERT_EQ(filtered.exitCode, 0) << filtered.err;
    size_t events = 0;
    for (const std::string& e : entries) events += JsonNumber(e, "kind") == 4;
    EXPECT_EQ(Lines(filtered.out).size(), events);
    EXPECT_EQ(filtered.out.find("\"kind\":3"), std::string::npos);
    e2.ekmsk = 1;
    ASSERT_TRUE(SaveFilterFile(filter, e2));
    EXPECT_EQ(Lines(RunCli({"export", log, "--json", "--filter", filter}, Env()).out).size(), entries.size());
    fs::remove(filter);

    const ProgramRun text = RunCli({"export", log, "--format", "7"}, Env());
    ASSERT_EQ(text.exitCode, 0) << text.err;
    EXPECT_NE(text.out.find("*** End of output ***"), std::string::npos) << text.out;
    // The text export must use plain newlines, no carriage returns.
    EXPECT_EQ(text.out.find('\r'), std::string::npos);

    const std::string copy = out / "copy.lg8";
    // An lg8 copy must read back with as many entries as the original.
    ASSERT_EQ(RunCli({"export", log, "--lg8", copy}, Env()).exitCode, 0);
    const ProgramRun copyInfo = RunCli({"info", copy}, Env());
    EXPECT_NE(copyInfo.out.find("entries: " + std::to_string(entries.size()) + "\n"), std::string::npos)
        << copyInfo.out;

    const std::string pcap = out / "m.pcap";
    ASSERT_EQ(RunCli({"export", log, "--pcap", pcap}, Env()).exitCode, 0);
    const std::string bytes = ReadBytes(pcap);
    // At least the 24-byte file header must be present.
    ASSERT_GE(bytes.size(), 24u);
    const std::string global("\xD4\xC3\xB2\xA1\x02\x00\x04\x00", 8);
    EXPECT_EQ(bytes.substr(0, 8), global);
    EXPECT_EQ(static_cast<uint8_t>(bytes[20]), 250);
    size_t records = 0;
    // Each record starts with a 16-byte header whose bytes 8 to 11 give the captured length; the
    // walk moves 16 + incl at a time, needs every length to be at least 12, and may not pass the
    // end of the file.
    for (size_t at = 24; at + 16 <= bytes.size(); ++records) {
        uint32_t incl = 0;
        std::memcpy(&incl, bytes.data() + at + 8, 4);
        ASSERT_GE(incl, 12u);
        at += 16 + incl;
        ASSERT_LE(at, bytes.size());
    }
    EXPECT_EQ(records, frames);

    // The log was only read: it still says it was closed properly.
    EXPECT_NE(RunCli({"info", log}, Env()).out.find("closed properly: yes"), std::string::npos);
}

TEST_F(MonitorCli, TheOutputFilterAndFormatChooseWhatIsPrinted) {
    ProgramRun mon;
    {
        Feeder feed(pty, {0x10, 0x05, 0x00, 0x05, 0x16});
        mon = Monitor({"--format", "7", "--duration", "1"});
    }
    ASSERT_EQ(mon.exitCode, 0) << mon.err;
    // The export format: one line per entry, fields separated by ';', no empty lines.
    const std::vector<std::string> lines = Lines(mon.out);
    // The feeder sends one fixed frame every 100 ms for a second, so at least two lines are
    // expected.
    ASSERT_GE(lines.size(), 2u) << mon.out;
    for (const std::string& l : lines) EXPECT_NE(l.find(';'), std::string::npos) << l;
    // The default log of the data directory took the entries.
    EXPECT_TRUE(fs::exists(data / "Vt8Log.lg8"));
}

TEST_F(MonitorCli, RecordPrintsASummaryAndBadInputGetsOneLine) {
    ProgramRun rec;
    {
        Feeder feed(pty, {0x10, 0x05, 0x00, 0x05, 0x16});
        rec = RunCli({"record", "--data-dir", data.dir(), "--port", "1=" + pty.slavePath(), "--com1", "1",
                      "--com2", "0", "--duration", "1"},
                     Env());
    }
    ASSERT_EQ(rec.exitCode, 0) << rec.err;
    // record ends with a summary on stdout that names the receivers, such as E1.
    EXPECT_NE(rec.out.find("entries recorded in"), std::string::npos) << rec.out;
    EXPECT_NE(rec.out.find("E1: "), std::string::npos) << rec.out;

    const std::string notALog = out / "text.lg8";
    // A file with an .lg8 name but no log inside, kept to check that it is never written to.
    const std::string junk = "just some text, not a log\n" + std::string(3000, '-');
    WriteBytes(notALog, junk);
    const std::string missing = out / "missing.lg8";
    // Usage mistakes end with 2, files or ports that cannot be used with 1.
    ExpectOneLineError(Monitor({"--bogus"}), 2, "unknown option '--bogus'");
    ExpectOneLineError(Monitor({"--format", "9"}), 2, "--format");
    ExpectOneLineError(Monitor({"--sete", out / "none.se8"}), 1, "no such file");
    ExpectOneLineError(Monitor({"--log", notALog}), 1, "not a log file");
    // A --log name without .lg8 is a usage error, refused before any file is touched.
    ExpectOneLineError(Monitor({"--log", out / "x.txt"}), 2, ".lg8");
    ExpectOneLineError(Monitor({"--filter", missing}), 1, "cannot be read");
    ExpectOneLineError(Monitor({"--port", "1=/dev/vt8-no-such-port", "--duration", "1"}), 1, "/dev/vt8-no-such-port");
    ExpectOneLineError(RunCli({"export", missing}, Env()), 1, "no such file");
    ExpectOneLineError(RunCli({"export", notALog}, Env()), 1, "not a log file");
    ExpectOneLineError(RunCli({"info", notALog}, Env()), 1, "not a log file");
    ExpectOneLineError(RunCli({"export", notALog, "--lg8", out / "copy.txt"}, Env()), 2, ".lg8");
    // --out naming the log itself is refused, so the log keeps its bytes.
    ExpectOneLineError(RunCli({"export", notALog, "--out", notALog}, Env()), 2, "is the log being exported");
    ExpectOneLineError(RunCli({"export"}, Env()), 2, "no log file");
    EXPECT_EQ(ReadBytes(notALog), junk);
    EXPECT_FALSE(fs::exists(missing));
    // Nothing half written next to the targets.
    for (const auto& f : fs::directory_iterator(out.dir()))
        EXPECT_EQ(f.path().filename(), "text.lg8") << f.path();
}

// Opens a pty end raw, as a program would.
int OpenRaw(const std::string& path) {
    // O_NOCTTY keeps the test from taking the pty as its controlling terminal; raw mode stops line
    // buffering, echo and control-byte handling, so "hello" with no newline and frame bytes pass
    // through unchanged.
    const int fd = ::open(path.c_str(), O_RDWR | O_NOCTTY);
    termios t{};
    if (fd >= 0 && ::tcgetattr(fd, &t) == 0) {
        ::cfmakeraw(&t);
        ::tcsetattr(fd, TCSANOW, &t);
    }
    // A failed open returns -1; if tcgetattr fails the descriptor is returned as it was opened.
    return fd;
}

std::string ReadSome(int fd, size_t n) {
    std::string got;
    pollfd p{fd, POLLIN, 0};
    // Each wait lasts up to 5 s; a timeout, end of file or error ends the read early, so fewer
    // than n bytes may come back.
    while (got.size() < n && ::poll(&p, 1, 5000) > 0) {
        char buf[256];
        // No more than the missing count is read, so bytes beyond n stay for the next call.
        const ssize_t r = ::read(fd, buf, std::min(sizeof buf, n - got.size()));
        if (r <= 0) break;
        got.append(buf, static_cast<size_t>(r));
    }
    return got;
}

TEST(VlinkCli, PassesBytesBothWaysAndInjectsFaults) {
    TempDir dir;
    const std::string a = dir / "a", b = dir / "b";
    {
        BackgroundCli link({"vlink", "--link1", a, "--link2", b});
        // The ends are opened only once the cable has printed its second end.
        ASSERT_TRUE(link.waitFor("end2: "));
        const int fa = OpenRaw(a), fb = OpenRaw(b);
        ASSERT_GE(fa, 0);
        ASSERT_GE(fb, 0);
        ASSERT_EQ(::write(fa, "hello", 5), 5);
        EXPECT_EQ(ReadSome(fb, 5), "hello");
        ASSERT_EQ(::write(fb, "\x68\x16\x00", 3), 3);
        EXPECT_EQ(ReadSome(fa, 3), std::string("\x68\x16\x00", 3));
        ::close(fa);
        ::close(fb);
        EXPECT_EQ(link.stop(), 0);
    }
    EXPECT_FALSE(fs::exists(a)) << "the links go with the cable";

    BackgroundCli faulty({"vlink", "--link1", a, "--link2", b, "--drop-every", "2", "--flip-every", "3"});
    ASSERT_TRUE(faulty.waitFor("end2: "));
    const int fa = OpenRaw(a), fb = OpenRaw(b);
    ASSERT_EQ(::write(fa, "\x10\x20\x30\x40\x50\x60", 6), 6);
    // Bytes 2, 4 and 6 are lost, byte 3 has its lowest bit flipped.
    EXPECT_EQ(ReadSome(fb, 3), std::string("\x10\x31\x50", 3));
    ::close(fa);
    ::close(fb);

    WriteBytes(dir / "file", "mine");
    // A --link1 path that is an ordinary file is refused and the file keeps its content.
    ExpectOneLineError(RunCli({"vlink", "--link1", dir / "file", "--duration", "0"}), 1, "not a symbolic link");
    EXPECT_EQ(ReadBytes(dir / "file"), "mine");
    ExpectOneLineError(RunCli({"vlink", "--baud", "fast"}), 2, "--baud");
}

// GCC 12 at -O2 takes the insert behind a four-byte vector for a write past its end.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Warray-bounds"
#if !defined(__clang__)
#pragma GCC diagnostic ignored "-Wstringop-overread"
#endif
// Builds a long frame: 68, the length twice, 68, the user bytes, their sum mod 256 and 16; e.g.
// {01 00 00 00} gives 68 04 04 68 01 00 00 00 01 16, the frame the decode test marks as parameters
// taken; more than 255 user bytes would not fit the length byte.
std::vector<uint8_t> Frame(std::vector<uint8_t> user) {
    const auto l = static_cast<uint8_t>(user.size());
    std::vector<uint8_t> f = {0x68, l, l, 0x68};
    uint8_t sum = 0;
    // The cast makes the sum wrap at 256, e.g. 0x73 for 02 01 00 0D B1 B2.
    for (uint8_t b : user) sum = static_cast<uint8_t>(sum + b);
    f.insert(f.end(), user.begin(), user.end());
    f.push_back(sum);
    f.push_back(0x16);
    return f;
}
#pragma GCC diagnostic pop

std::string AsString(const std::vector<uint8_t>& v) { return {v.begin(), v.end()}; }

TEST(LinesimCli, AnswersParametersAndPassesTelegramsToTheSecondReceiver) {
    PtyPair pty;
    BackgroundCli sim({"linesim", "--port", pty.slavePath()});
    // The simulator is used only after it prints that it answers on the port.
    ASSERT_TRUE(sim.waitFor("answering on"));

    // Four leading bytes with 48 as the fourth, then 48 bytes of which the first is set to 1: 52
    // user bytes in all, a 58-byte frame.
    std::vector<uint8_t> params = {0x01, 0x00, 0x00, 48};
    params.resize(4 + 48, 0);
    params[4] = 1;  // mode 1
    pty.write(Frame(params));
    // The reply has four user bytes, so exactly 4 + 4 + 2 = 10 bytes are read.
    EXPECT_EQ(AsString(pty.read(10)), AsString(Frame({0x01, 0x00, 0x00, 0x00})));

    // A short telegram of 11 bits and 2 check bits: accepted (type 5), then
    // heard on receiver 2 with the same bits.
    pty.write(Frame({0x02, 0x02, 0x00, 13, 0x05, 0x1C}));
    EXPECT_EQ(AsString(pty.read(10)), AsString(Frame({0x05, 0x00, 0x00, 0x00})));
    // After the 10-byte acceptance comes the copy for receiver 2 with six user bytes, 4 + 6 + 2 =
    // 12; only its second byte differs from what was sent.
    EXPECT_EQ(AsString(pty.read(12)), AsString(Frame({0x02, 0x03, 0x00, 13, 0x05, 0x1C})));
    // The simulator also reports the telegram's bit count on its own output.
    EXPECT_TRUE(sim.waitFor("telegram of 13 bits"));

    // Without --port the simulator ends with a usage error; a device that does not exist ends with
    // 1.
    ExpectOneLineError(RunCli({"linesim"}), 2, "no port");
    ExpectOneLineError(RunCli({"linesim", "--port", "/dev/vt8-no-such-port"}), 1, "/dev/vt8-no-such-port");
}

TEST(DemoCli, ShowsTelegramsBetweenItsTwoStations) {
    // No port is given; only LC_ALL is set for the run.
    const ProgramRun run = RunCli({"demo", "--duration", "2", "--json"}, {"LC_ALL=C"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    size_t sent = 0, received = 0;
    for (const std::string& l : Lines(run.out)) {
        ASSERT_TRUE(LooksLikeJsonObject(l)) << l;
        if (JsonNumber(l, "stat") != 40) continue;
        const long dir = JsonNumber(l, "dir");
        // Directions 2 and 4 count as sent, 1 and 3 as received.
        sent += dir == 2 || dir == 4;
        received += dir == 1 || dir == 3;
    }
    // More than three of each in 2 s shows that the exchange keeps going beyond a single round.
    EXPECT_GT(sent, 3u) << run.out;
    EXPECT_GT(received, 3u) << run.out;
}

}  // namespace
}  // namespace vt8::test
