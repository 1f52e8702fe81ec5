// `prog` and `stationsim` as programs, joined by two pseudo-terminals.
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>

#include "cli/background_cli.h"
#include "progdevice/prog_test_support.h"
#include "support/run_program.h"
#include "support/settings_fixtures.h"

namespace vt8::test {
namespace {

// The simulator answers on one end of the cable while each prog run opens the other end. So read,
// compare and params must all run before sim.stop(), and only show, which needs no port, runs
// after it.
TEST(ProgCli, ReadsComparesShowsAndPrintsStationParameters) {
    PtyCable cable;
    BackgroundCli sim({"stationsim", "--port", cable.end2()});
    ASSERT_TRUE(sim.waitFor("answering on"));
    testing::TempDir dir;
    const std::string file = dir / "e800.fwp";

    // The range E800-EFFF spans 0x800 bytes. The file must hold exactly those bytes behind a
    // 16-byte header, as the size check below requires, and the printed command must name both the
    // start address and the length.
    ProgramRun read = RunCli({"prog", "--port", cable.end1(), "--lang", "usa", "read", "E800-EFFF", file});
    EXPECT_EQ(read.exitCode, 0) << read.out << read.err;
    EXPECT_NE(read.out.find("Command (12): flE800~0800#13"), std::string::npos) << read.out;
    std::ifstream in(file, std::ios::binary | std::ios::ate);
    EXPECT_EQ(static_cast<long>(in.tellg()), 16 + 0x800);

    // compare reads the same range again and checks it against the file just written, so it can
    // only report no differences if the simulator serves the same bytes twice.
    ProgramRun compare = RunCli({"prog", "--port", cable.end1(), "--lang", "usa", "compare", file});
    EXPECT_EQ(compare.exitCode, 0) << compare.out << compare.err;
    EXPECT_NE(compare.out.find(": no differences"), std::string::npos) << compare.out;

    ProgramRun params = RunCli({"prog", "--port", cable.end1(), "params"});
    EXPECT_EQ(params.exitCode, 0) << params.out << params.err;
    EXPECT_NE(params.out.find("\nstation=1\n"), std::string::npos) << params.out;
    EXPECT_NE(params.out.find("\nkueb=1.0\n"), std::string::npos) << params.out;

    // A params call that assigns a value is refused with exit code 2 unless --yes is given.
    ProgramRun unconfirmed = RunCli({"prog", "--port", cable.end1(), "params", "station=9"});
    EXPECT_EQ(unconfirmed.exitCode, 2) << "writing needs --yes";

    EXPECT_EQ(sim.stop(), 0);

    ProgramRun show = RunCli({"prog", "--lang", "usa", "show", file});
    EXPECT_EQ(show.exitCode, 0) << show.err;
    EXPECT_NE(show.out.find("\nAddr     0   1   2"), std::string::npos) << show.out;
    // show works on the file alone, so this last row proves the bytes read from the simulator
    // reached the file unchanged.
    EXPECT_NE(show.out.find("\nEFF0    14  14  19  19  28  42  09  13  01  00"), std::string::npos) << show.out;
}

// Exit code 1 is for a file that exists but fails its check. Exit code 2 is for usage errors: a
// missing file argument, an unknown subcommand, no port, stationsim without --port, and an unknown
// --fault value.
TEST(ProgCli, RefusesABadFileAndBadArguments) {
    testing::TempDir dir;
    std::ofstream(dir / "bad.fwp", std::ios::binary) << "v8pg not really";
    ProgramRun bad = RunCli({"prog", "--lang", "usa", "show", dir / "bad.fwp"});
    EXPECT_EQ(bad.exitCode, 1);
    EXPECT_NE(bad.err.find("The FWP file cannot be read or is faulty."), std::string::npos) << bad.err;

    EXPECT_EQ(RunCli({"prog", "read", "E800-EFFF"}).exitCode, 2);
    EXPECT_EQ(RunCli({"prog", "frob", "x"}).exitCode, 2);
    EXPECT_EQ(RunCli({"prog", "compare", "x"}).exitCode, 2) << "no port";
    EXPECT_EQ(RunCli({"stationsim"}).exitCode, 2);
    EXPECT_EQ(RunCli({"stationsim", "--port", "/dev/null", "--fault", "loud"}).exitCode, 2);
}

}  // namespace
}  // namespace vt8::test
