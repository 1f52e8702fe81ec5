/*
 * Checks the recent-file list: its order and length, and opening an entry according to its
 * extension, which removes entries whose file no longer exists.
 */
#include "core/app/recent_files.h"

#include <gtest/gtest.h>

#include "app_fixture.h"
#include "core/send/send_def_file.h"

namespace vt8::test {
namespace {

class RecentFiles : public AppTest {};

TEST_F(RecentFiles, KeepsSixMostRecentFirst) {
    // Eight names fill the list beyond its six places, and adding f5 again moves it to the front
    // without a duplicate.
    for (int i = 1; i <= 8; ++i) AddRecentFile(*p, "f" + std::to_string(i));
    AddRecentFile(*p, "f5");
    EXPECT_EQ(p->recent, (std::vector<std::string>{"f5", "f8", "f7", "f6", "f4", "f3"}));
}

TEST_F(RecentFiles, AnEntryOpensByItsExtensionOrLeavesWhenMissing) {
    StartRunning();
    ASSERT_TRUE(WriteSendDefFile(*p, Data("defs.se8")).ok);
    vt8::testing::WriteBytes(Data("notes.doc"), "x");
    // Entries are a nonexistent log, a file of unknown kind, a send definition file and the
    // default log.
    p->recent = {Data("gone.lg8"), Data("notes.doc"), Data("defs.se8"), Data("Vt8Log.lg8")};

    EXPECT_FALSE(OpenRecentFile(*p, 0));
    EXPECT_EQ(NoticeTexts(), std::vector<std::string>{"The file " + Data("gone.lg8") + " does not exist."});
    // The nonexistent entry is dropped after its notice, so the .doc entry moves to index 0.
    EXPECT_EQ(p->recent.size(), 3u);

    EXPECT_FALSE(OpenRecentFile(*p, 0)) << "an unknown kind of file";
    // Index 1 is defs.se8, which opens and moves to the front; the default log is then at index 2.
    EXPECT_TRUE(OpenRecentFile(*p, 1));
    EXPECT_EQ(p->av.dtSeTeLi, Data("defs.se8"));
    EXPECT_TRUE(OpenRecentFile(*p, 2));
    EXPECT_EQ(p->av.dtlog, Data("Vt8Log.lg8"));
    EXPECT_EQ(p->recent, (std::vector<std::string>{Data("Vt8Log.lg8"), Data("defs.se8"), Data("notes.doc")}));
    // After three entries, index 3 is past the end of the list.
    EXPECT_FALSE(OpenRecentFile(*p, 3));
}

}  // namespace
}  // namespace vt8::test
