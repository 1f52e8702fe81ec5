// The command line's common behaviour: help, version, usage errors, and the
// end with exit code 99 when the catalogue is missing or broken.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "core/version.h"
#include "support/run_program.h"
#include "support/settings_fixtures.h"

namespace vt8::test {
namespace {

using testing::TempDir;

// Each case goes through RunCli, so only the exit code and the two captured streams are seen;
// usage errors end with 2 and print nothing on stdout.
TEST(CliBasics, HelpVersionAndUsageErrors) {
    ProgramRun help = RunCli({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_NE(help.out.find("Usage: vantor8-cli"), std::string::npos);
    EXPECT_NE(help.out.find("text"), std::string::npos);

    ProgramRun version = RunCli({"--version"});
    EXPECT_EQ(version.exitCode, 0);
    // The whole of stdout is compared, so the version line may carry nothing but the name,
    // kVersion and one newline.
    EXPECT_EQ(version.out, std::string("vantor8-cli ") + kVersion + "\n");

    ProgramRun unknown = RunCli({"frobnicate"});
    EXPECT_EQ(unknown.exitCode, 2);
    EXPECT_TRUE(unknown.out.empty());
    EXPECT_NE(unknown.err.find("unknown command 'frobnicate'"), std::string::npos);

    // No command at all, a --lang value the text command refuses, and a text number that is not a
    // number all end with 2, like the unknown command.
    EXPECT_EQ(RunCli({}).exitCode, 2);
    EXPECT_EQ(RunCli({"text", "--lang", "fr", "1"}).exitCode, 2);
    EXPECT_EQ(RunCli({"text", "x1"}).exitCode, 2);
}

// A copy of the program in a folder of its own, so that its catalogue is
// whatever the test puts beside it.
std::string CopyCliTo(const TempDir& dir) {
    const std::string exe = dir / "vantor8-cli";
    // std::filesystem::copy_file with default options throws if the target already exists, so each
    // test needs a TempDir of its own.
    std::filesystem::copy_file(VANTOR8_CLI, exe);
    return exe;
}

TEST(CliBasics, MissingCatalogueEndsWithExitCode99) {
    TempDir dir;
    const std::string exe = CopyCliTo(dir);
    ProgramRun run = RunProgram(exe, {"text", "1"});
    EXPECT_EQ(run.exitCode, 99);
    EXPECT_NE(run.err.find("Program text file missing/wrong    1"), std::string::npos);
    EXPECT_NE(run.err.find("Vt8Text.ger"), std::string::npos);
    EXPECT_TRUE(run.out.empty());
}

TEST(CliBasics, BrokenCatalogueEndsWithExitCode99AndNamesTheLine) {
    TempDir dir;
    const std::string exe = CopyCliTo(dir);
    std::ofstream(dir / "Vt8Text.ger") << "0000  first\n0001  second\n0005  jumps\n";
    ProgramRun run = RunProgram(exe, {"text", "1"});
    EXPECT_EQ(run.exitCode, 99);
    EXPECT_NE(run.err.find("Line number jumps, line:    3"), std::string::npos);
    EXPECT_NE(run.err.find("0005  jumps"), std::string::npos);
}

TEST(CliBasics, TextPrintsCatalogueTextsOfTheChosenLanguage) {
    TempDir dir;
    const std::string exe = CopyCliTo(dir);
    for (const char* lang : {"ger", "usa"}) {
        std::ofstream f(dir / (std::string("Vt8Text.") + lang));
        // Numbers are padded to four digits, e.g. 7 gives "0007  usa7" and 999 gives "0999
        // usa999"; the catalogue holds texts 0 to 999 only.
        for (int i = 0; i < 1000; ++i) f << (i < 10 ? "000" : i < 100 ? "00" : "0") << i << "  " << lang << i << "\n";
    }
    ProgramRun run = RunProgram(exe, {"text", "--lang", "usa", "7", "999", "5000"});
    EXPECT_EQ(run.exitCode, 0) << run.err;
    // Number 5000 lies past the last line and gives an empty line, not an error; the ger file
    // being present shows that --lang picked usa.
    EXPECT_EQ(run.out, "usa7\nusa999\n\n");
}

}  // namespace
}  // namespace vt8::test
