/*
 * Tests closing the program. With changed send definitions the user is asked Yes/No/Cancel: Yes
 * saves, No drops the changes, and Cancel or a failed save keeps the program running with its port
 * open. Unchanged definitions close without a question, and FinishProgram then writes the
 * settings, the recently used files and the log's closed state. Each test starts running with
 * channel 1 on port 1 and online.
 */
#include "core/app/close_sequence.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "app_fixture.h"
#include "core/app/online_state.h"
#include "core/app/recent_files.h"
#include "core/foundation/settings_file.h"
#include "core/foundation/text_encoding.h"
#include "core/log/log_format.h"
#include "core/send/send_def_file.h"

namespace vt8::test {
namespace {

namespace fs = std::filesystem;

class CloseSequence : public AppTest {
protected:
    void SetUp() override {
        StartRunning();
        p->com1.bp.cnr = 1;
        GoOnline(*p);
        host.notices.clear();
    }
    // The pause of telegram 1 as the send definition file holds it.
    int32_t StoredPause() {
        // A fresh program with the same texts reads the file, so the check sees what was written
        // rather than the value in memory.
        auto other = NewProgram();
        other->av.TxtList = p->av.TxtList;
        EXPECT_TRUE(ReadSendDefFile(*other, p->av.dtSeTeLi, "").ok);
        return other->seTe.te[0].def.wzt;
    }
};

TEST_F(CloseSequence, ChangedDefinitionsAreAskedFor) {
    ASSERT_TRUE(WriteSendDefFile(*p, p->av.dtSeTeLi).ok);
    struct Case {
        NoticeAnswer answer;
        bool closes;
        int32_t stored;
    };
    // Each case: the answer, whether closing goes on, and the pause then found in the file, which
    // is 100 unless Yes stored the changed 555.
    for (const Case& c : {Case{NoticeAnswer::Cancel, false, 100}, Case{NoticeAnswer::No, true, 100},
                          Case{NoticeAnswer::Yes, true, 555}}) {
        p->seTe.te[0].def.wzt = 555;
        // This flag marks the definitions as changed, which is what makes CloseProgram ask.
        p->av.setelisav = true;
        host.notices.clear();
        host.answers = {c.answer};
        EXPECT_EQ(CloseProgram(*p), c.closes);
        ASSERT_EQ(host.notices.size(), 1u);
        EXPECT_EQ(host.notices[0].buttons, NoticeButtons::YesNoCancel);
        EXPECT_EQ(StoredPause(), c.stored);
        EXPECT_EQ(p->com1.se.open, !c.closes) << "Cancel keeps the program running";
        // After a close the program is brought online again and the file reset to 100, so the next
        // case starts as the first did.
        if (c.closes) {
            GoOnline(*p);  // for the next case
            p->seTe.te[0].def.wzt = 100;
            ASSERT_TRUE(WriteSendDefFile(*p, p->av.dtSeTeLi).ok);
        }
    }
}

TEST_F(CloseSequence, AFailedSaveKeepsTheProgramRunning) {
    // A folder that does not exist makes the save after Yes fail.
    p->av.dtSeTeLi = Data("no/such/folder/defs.se8");
    p->av.setelisav = true;
    host.answers = {NoticeAnswer::Yes};
    EXPECT_FALSE(CloseProgram(*p));
    EXPECT_EQ(host.notices.size(), 2u);  // the question, then the write error
    // The definitions stay marked as changed, so a later close asks again.
    EXPECT_TRUE(p->av.setelisav);
    EXPECT_TRUE(p->com1.se.open);
}

TEST_F(CloseSequence, UnchangedDefinitionsCloseWithoutQuestionAndTheSettingsAreWrittenAtTheEnd) {
    ASSERT_TRUE(WriteSendDefFile(*p, p->av.dtSeTeLi).ok);
    AddRecentFile(*p, Data("Vt8Log.lg8"));
    AddRecentFile(*p, Data("Vt8SeTe.se8"));
    EXPECT_TRUE(CloseProgram(*p));
    EXPECT_TRUE(host.notices.empty());
    EXPECT_FALSE(p->com1.se.open);
    EXPECT_TRUE(FinishProgram(*p, storage));

    T_Einst stored = BuiltInSettings(0);
    ASSERT_TRUE(ReadSettingsFile(Data("Vt8Einst.cfg"), stored));
    EXPECT_TRUE(stored.online) << "the next start goes online again";
    // Recent files are stored newest first.
    EXPECT_EQ(StoredRecentFiles(stored), (std::vector<std::string>{Data("Vt8SeTe.se8"), Data("Vt8Log.lg8")}));
    EXPECT_EQ(ShortStringToUtf8(stored.lastsete, sizeof stored.lastsete), Data("Vt8SeTe.se8"));
    const std::string log = vt8::testing::ReadBytes(Data("Vt8Log.lg8"));
    int32_t state = 0;
    // The log's state is read as four raw bytes at its header offset.
    std::memcpy(&state, log.data() + kHdrStateOfs, 4);
    EXPECT_EQ(state, kLogClosed);

    // The next start finds its recently used files (those that still exist).
    fs::remove(Data("Vt8SeTe.se8"));
    p = NewProgram();
    ASSERT_EQ(Start(), StartupResult::Running);
    EXPECT_EQ(p->recent, std::vector<std::string>{Data("Vt8Log.lg8")});
}

}  // namespace
}  // namespace vt8::test
