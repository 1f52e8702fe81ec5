/*
 * Checks loading send definition files and starting sends through the command layer, on a running
 * program that has a second file, other.se8, ready on disk. The first telegram's pause wzt tells
 * the files apart: 1234 in other.se8, 100 in memory, and 777 for edited definitions. Loading may
 * first ask to save edited definitions (setelisav) or to go offline, and the answers come from
 * host.answers. Other tests cover the range checking of channel parameters read from a file,
 * refused start requests with their notices, and the captions built for actions.
 */
#include "core/app/send_commands.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app_fixture.h"
#include "core/app/online_state.h"
#include "core/foundation/catalogue.h"
#include "core/foundation/text_encoding.h"
#include "core/send/send_def_file.h"

namespace vt8::test {
namespace {

class SendCommands : public AppTest {
protected:
    // other.se8 is written while the pause is 1234, then the in-memory pause goes back to 100 so
    // the two can be told apart.
    void SetUp() override {
        StartRunning();
        // Another file whose first telegram pauses 1234 ms.
        p->seTe.te[0].def.wzt = 1234;
        ASSERT_TRUE(WriteSendDefFile(*p, Data("other.se8")).ok);
        p->seTe.te[0].def.wzt = 100;
        host.notices.clear();
    }
    // The first telegram's pause, used to see which definitions are loaded.
    int32_t Pause() const { return p->seTe.te[0].def.wzt; }
};

TEST_F(SendCommands, ChangedDefinitionsAreOfferedForSavingBeforeAnotherFileLoads) {
    const std::string current = p->av.dtSeTeLi;
    struct Case {
        NoticeAnswer answer;
        bool loaded;
        bool saved;
    };
    // Yes saves then loads, No loads without saving, Cancel does neither; each question is
    // YesNoCancel and names the current file.
    for (const Case& c : {Case{NoticeAnswer::Yes, true, true}, Case{NoticeAnswer::No, true, false},
                          Case{NoticeAnswer::Cancel, false, false}}) {
        // The current file is removed each time so that its existence shows whether this round
        // saved it.
        std::filesystem::remove(current);
        p->av.dtSeTeLi = current;
        p->seTe.te[0].def.wzt = 777;
        p->av.setelisav = true;
        host.notices.clear();
        host.answers = {c.answer};

        EXPECT_EQ(LoadSendDefinitions(*p, Data("other.se8")), c.loaded);
        ASSERT_EQ(host.notices.size(), 1u);
        EXPECT_EQ(host.notices[0].buttons, NoticeButtons::YesNoCancel);
        EXPECT_NE(host.notices[0].text.find(current), std::string::npos);
        EXPECT_EQ(std::filesystem::exists(current), c.saved);
        EXPECT_EQ(Pause(), c.loaded ? 1234 : 777);
        EXPECT_EQ(p->av.dtSeTeLi, c.loaded ? Data("other.se8") : current);
        // setelisav stays set only when nothing was loaded.
        EXPECT_EQ(p->av.setelisav, !c.loaded);
    }
    // The saved file holds the changed definitions.
    ASSERT_TRUE(LoadSendDefinitions(*p, current));
    // The Yes round saved 777, so loading the current file brings it back.
    EXPECT_EQ(Pause(), 777);
}

TEST_F(SendCommands, NoQuestionWithoutChangesOrForTheCurrentFile) {
    EXPECT_TRUE(LoadSendDefinitions(*p, Data("other.se8")));
    p->seTe.te[0].def.wzt = 5;
    p->av.setelisav = true;
    // Loading the file that is already current asks nothing even with setelisav set, and the
    // edited pause 5 gives way to the file's 1234.
    EXPECT_TRUE(LoadSendDefinitions(*p, Data("other.se8")));  // back to the file as it is
    EXPECT_EQ(Pause(), 1234);
    EXPECT_TRUE(host.notices.empty());
    EXPECT_EQ(p->recent.front(), Data("other.se8"));
}

TEST_F(SendCommands, AFileThatCannotBeReadChangesNothing) {
    // One notice names the unreadable file; the current file name and the recent list stay as they
    // were.
    EXPECT_FALSE(LoadSendDefinitions(*p, Data("missing.se8")));
    EXPECT_EQ(NoticeTexts().size(), 1u);
    EXPECT_NE(NoticeTexts()[0].find(Data("missing.se8")), std::string::npos);
    EXPECT_EQ(p->av.dtSeTeLi, Data("Vt8SeTe.se8"));
    EXPECT_TRUE(p->recent.empty());
}

TEST_F(SendCommands, TheChannelParametersOfAFileAreRangeChecked) {
    // data 0 and station 0 are stored in the file and come back as 8 and 1, while zykchk 4321 is
    // in range and replaces the 2000 in memory.
    p->com1.bp.data = 0;
    p->com1.bp.st.a[0] = 0;
    p->com1.bp.zykchk = 4321;
    ASSERT_TRUE(WriteSendDefFile(*p, Data("damaged.se8")).ok);
    p->com1.bp.zykchk = 2000;
    ASSERT_TRUE(LoadSendDefinitions(*p, Data("damaged.se8")));
    EXPECT_EQ(p->com1.bp.data, 8);
    EXPECT_EQ(p->com1.bp.st.a[0], 1);
    EXPECT_EQ(p->com1.bp.zykchk, 4321);
}

TEST_F(SendCommands, LoadingWhileOnlineAsksToGoOffline) {
    p->com1.bp.cnr = 1;
    GoOnline(*p);
    // On No nothing loads and the program stays online; on Yes it goes offline and the file loads.
    host.answers = {NoticeAnswer::No};
    EXPECT_FALSE(LoadSendDefinitions(*p, Data("other.se8")));
    EXPECT_TRUE(p->einst.online);
    EXPECT_EQ(Pause(), 100);
    host.answers = {NoticeAnswer::Yes};
    EXPECT_TRUE(LoadSendDefinitions(*p, Data("other.se8")));
    EXPECT_FALSE(p->einst.online);
    EXPECT_EQ(Pause(), 1234);
}

TEST_F(SendCommands, StartRequestsAndTheirRefusals) {
    const TextList& txt = p->av.TxtList;
    // Offline, telegram 1 is refused with text 870; online, a telegram on channel 2 without a port
    // gives 1137, and a list without an active row gives 874.
    EXPECT_FALSE(StartSendTelegram(*p, 1));
    p->com1.bp.cnr = 1;
    GoOnline(*p);
    p->seTe.te[1].def.send = 4;  // channel 2, which has no port
    EXPECT_FALSE(StartSendTelegram(*p, 2));
    EXPECT_FALSE(StartSendList(*p, 1));  // no active row
    EXPECT_EQ(NoticeTexts(), (std::vector<std::string>{Txt(txt, 870), Txt(txt, 1137), Txt(txt, 874)}));
    EXPECT_FALSE(SendingActive(*p));

    EXPECT_TRUE(StartSendTelegram(*p, 1));
    EXPECT_TRUE(SendingActive(*p));
    StopSending(*p);
    EXPECT_FALSE(SendingActive(*p));
}

// Number 10 picks te[9] and number 12 picks li[11]; anst 4 with min 15 puts text 868 and the
// minutes before the name.
TEST_F(SendCommands, ActionCaptions) {
    const TextList& txt = p->av.TxtList;
    T_SeDef& d = p->seTe.te[9].def;
    const std::string name = ShortStringToUtf8(d.bez, sizeof d.bez);
    const std::string list = ShortStringToUtf8(p->seLi.li[11].def.bez, sizeof d.bez);
    d.anst = 4;
    d.min = 15;
    EXPECT_EQ(SendActionCaption(*p, false, 10, false), "A" + Txt(txt, 868) + "15 " + name);
    EXPECT_EQ(SendActionCaption(*p, true, 12, true), "C" + Txt(txt, 864) + " " + list + "...");
    // With an anst value of 1000 only the prefix and the name remain.
    d.anst = 1000;  // from a damaged file
    EXPECT_EQ(SendActionCaption(*p, false, 10, false), "A " + name);
}

}  // namespace
}  // namespace vt8::test
