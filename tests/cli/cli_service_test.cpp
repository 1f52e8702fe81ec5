// `record` as the recorder service runs it: its settings from a file, one log
// per day of the month, a status line for the journal now and then, and the
// port named as the unit's instance names it.
#include <gtest/gtest.h>

#include <ctime>
#include <filesystem>

#include "cli/cli_output.h"
#include "core/app/program.h"
#include "core/log/log_file.h"
#include "core/send/send_def_file.h"
#include "support/pty_pair.h"
#include "support/run_program.h"
#include "support/settings_fixtures.h"

namespace vt8::test {
namespace {

namespace fs = std::filesystem;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

class RecordService : public ::testing::Test {
protected:
    std::vector<std::string> Env() const {
        return {"XDG_DATA_HOME=" + home.dir(), "XDG_CONFIG_HOME=" + home.dir(), "XDG_RUNTIME_DIR=" + home.dir(),
                "LC_ALL=C", "VANTOR8_PORTS="};
    }
    // record on the test's port, in the test's data directory.
    ProgramRun Record(std::vector<std::string> extra) {
        std::vector<std::string> args = {"record", pty.slavePath(), "--data-dir", data.dir()};
        args.insert(args.end(), extra.begin(), extra.end());
        return RunCli(args, Env());
    }
    TempDir home, data, out;
    PtyPair pty;
};

TEST_F(RecordService, AConfigFileSaysWhatTheOptionsSay) {
    const std::string config = out / "line.conf";
    WriteBytes(config,
               "# the line\n"
               "baud = 19200   # as the plant has it\n"
               "parity=odd\n"
               "data-bits = 7\n"
               "stop-bits = 2\n"
               "\n"
               "emulate = outstation\n"
               "stations = 3 5\n"
               "station-byte = off\n"
               "hd = 4\n"
               "duration = 0\n");
    const std::string saved = out / "line.se8";
    const ProgramRun run = Record({"--config", config, "--save-sete", saved});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    Program file;
    ASSERT_TRUE(ApplySendDefImage(file, ReadBytes(saved)));
    const T_BetriebsPar& bp = file.com1.bp;
    EXPECT_EQ(bp.baud, 19200);
    EXPECT_EQ(bp.pari, 1);
    EXPECT_EQ(bp.data, 7);
    EXPECT_EQ(bp.stop, 2);
    EXPECT_EQ(bp.fkt, 2);
    ASSERT_EQ(bp.st.anz, 2);
    EXPECT_EQ(bp.st.a[1], 5);
    for (int32_t v : bp.stvh) EXPECT_EQ(v & 0xFF, 0);
    for (const auto& group : bp.pdm) EXPECT_EQ(group[2], 1);  // the Hamming index of Hd 4

    // An option after the file overrides it.
    const ProgramRun later = Record({"--config", config, "--baud", "9600", "--save-sete", saved});
    ASSERT_EQ(later.exitCode, 0) << later.err;
    ASSERT_TRUE(ApplySendDefImage(file, ReadBytes(saved)));
    EXPECT_EQ(file.com1.bp.baud, 9600);
}

TEST_F(RecordService, AWrongSettingNamesItsFileAndLine) {
    const std::string config = out / "bad.conf";
    const struct {
        const char* text;
        const char* says;
    } cases[] = {
        {"baud = 9600\nparity = often\n", ":2: --parity: 'often' is not one of"},
        {"colour = red\n", ":1: unknown setting 'colour'"},
        {"config = other.conf\n", ":1: unknown setting 'config'"},
        {"no-status = yes\n", ":1: 'no-status' takes no value"},
        {"\n\njust some words\n", ":3: 'just some words' is no setting"},
        {"hd = 5\n", "--hd: 5 is not 2, 4 or 6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        WriteBytes(config, c.text);
        const ProgramRun run = Record({"--config", config, "--duration", "0"});
        EXPECT_EQ(run.exitCode, 2) << run.err;
        EXPECT_EQ(Lines(run.err).size(), 1u) << run.err;
        EXPECT_NE(run.err.find(c.says), std::string::npos) << run.err;
    }
    const ProgramRun missing = Record({"--config", out / "none.conf"});
    EXPECT_EQ(missing.exitCode, 2);
    EXPECT_NE(missing.err.find("none.conf: no such file"), std::string::npos) << missing.err;
}

// Today's log of the data directory, as the daily-log option names it.
std::string TodaysLog(const TempDir& data) {
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    ::localtime_r(&now, &local);
    char name[32];
    std::snprintf(name, sizeof name, "Vt8Log%02d.lg8", local.tm_mday);
    return data / name;
}

TEST_F(RecordService, DailyLogsKeepTheLineChosenNotTheOneInTheirHeader) {
    const std::string log = TodaysLog(data);
    for (const char* baud : {"9600", "19200"}) {
        SCOPED_TRACE(baud);
        // Near midnight the day, and with it the log, may change between the two.
        const ProgramRun run = Record({"--daily", "on", "--baud", baud, "--duration", "0"});
        ASSERT_EQ(run.exitCode, 0) << run.err;
        const std::string today = TodaysLog(data);
        LogStore store;
        LogHeaderRecords header;
        ASSERT_EQ(OpenLogFile(store, today, header).status, LogOpenStatus::Opened) << today;
        EXPECT_EQ(header.bp[0].baud, std::stoi(baud));
        EXPECT_NE(run.out.find("recorded in " + today), std::string::npos) << run.out;
    }
    // The log the start-up made before the daily one was chosen is not kept.
    EXPECT_FALSE(fs::exists(data / "Vt8Log.lg8"));
    const ProgramRun both = Record({"--daily", "on", "--log", out / "x.lg8"});
    EXPECT_EQ(both.exitCode, 2);
    EXPECT_NE(both.err.find("choose it or --log"), std::string::npos) << both.err;
}

TEST_F(RecordService, WithoutATerminalAStatusLineComesEverySoOften) {
    const ProgramRun run = Record({"--status-interval", "1", "--duration", "3"});
    ASSERT_EQ(run.exitCode, 0) << run.err;
    size_t status = 0;
    for (const std::string& line : Lines(run.out)) {
        if (!line.starts_with("status: ")) continue;
        ++status;
        EXPECT_NE(line.find("E1 "), std::string::npos) << line;
        EXPECT_EQ(line.find('\r'), std::string::npos) << line;
    }
    EXPECT_GE(status, 2u) << run.out;
    EXPECT_EQ(run.err, "");
}

TEST_F(RecordService, ThePortMayBeNamedAsTheUnitsInstanceNamesIt) {
    // A serial port's name is taken as the device of /dev, there or not.
    const ProgramRun absent = Record({"--com1", "ttyVT8none", "--duration", "0"});
    EXPECT_EQ(absent.exitCode, 1);
    EXPECT_NE(absent.err.find("/dev/ttyVT8none: no such device"), std::string::npos) << absent.err;
}

}  // namespace
}  // namespace vt8::test
