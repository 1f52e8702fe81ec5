/*
 * Tests ParseCommandLine: switches need a - or / prefix, files are sorted by their extension as
 * the catalogue texts name them, and the online and offline words set the online choice. Files
 * that do not exist are listed as missing, and relative paths come back absolute.
 */
#include "core/app/command_line.h"

#include <gtest/gtest.h>

#include "support/settings_fixtures.h"

namespace vt8 {
namespace {

TEST(CommandLine, SwitchesFilesAndTheOnlineWords) {
    testing::TempDir dir;
    TextList txt = testing::FileNameTexts();
    txt[673] = "Offline";
    txt[674] = "Online";
    txt[1370] = ".txt";
    for (const char* f : {"a.lg8", "b.LG8", "defs.st8", "names.txt"}) testing::WriteBytes(dir / f, "x");

    struct Case {
        std::vector<std::string> words;
        bool test, t2;
        std::string log, sendDefs, texts;
        std::optional<bool> online;
        std::vector<std::string> missing;
    };
    // Each case gives the words and the expected switches, files, online choice and missing files;
    // the upper-case .LG8 is still a log, the last file or online word of a kind wins, and
    // other.doc is neither taken nor missing.
    const std::vector<Case> cases = {
        {{"-test", "/T2", "-t1"}, true, true, "", "", "", {}, {}},
        {{"test", "--test", "-", "/"}, false, false, "", "", "", {}, {}},  // no switch without its prefix
        {{dir / "a.lg8", dir / "defs.st8", dir / "names.txt"}, false, false, dir / "a.lg8", dir / "defs.st8",
         dir / "names.txt", {}, {}},
        {{dir / "a.lg8", dir / "b.LG8"}, false, false, dir / "b.LG8", "", "", {}, {}},  // the last one counts
        {{dir / "gone.lg8", dir / "other.doc"}, false, false, "", "", "", {}, {dir / "gone.lg8"}},
        {{"ONLINE"}, false, false, "", "", "", true, {}},
        {{"online", "offline"}, false, false, "", "", "", false, {}},
        {{"unknown", ""}, false, false, "", "", "", {}, {}},
    };
    for (const Case& c : cases) {
        const CommandLine cl = ParseCommandLine(txt, c.words);
        // Each failure is traced by the case's first word.
        SCOPED_TRACE(c.words.empty() ? "" : c.words[0]);
        EXPECT_EQ(cl.test, c.test);
        EXPECT_EQ(cl.t2, c.t2);
        EXPECT_EQ(cl.logFile, c.log);
        EXPECT_EQ(cl.sendDefFile, c.sendDefs);
        EXPECT_EQ(cl.textFile, c.texts);
        EXPECT_EQ(cl.online, c.online);
        EXPECT_EQ(cl.missing, c.missing);
    }
}

TEST(CommandLine, RelativeFilesBecomeAbsolute) {
    testing::TempDir dir;
    const TextList txt = testing::FileNameTexts();
    testing::WriteBytes(dir / "a.lg8", "x");
    // The working directory is changed only for the parse and restored before the check.
    const auto cwd = std::filesystem::current_path();
    std::filesystem::current_path(dir.dir());
    const CommandLine cl = ParseCommandLine(txt, {"./a.lg8"});
    std::filesystem::current_path(cwd);
    EXPECT_EQ(cl.logFile, dir / "a.lg8");
}

}  // namespace
}  // namespace vt8
