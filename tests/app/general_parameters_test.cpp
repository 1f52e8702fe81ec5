/*
 * Tests ApplyGeneralParameters on a running program with channel 1 on port 1 and channel 2 on port
 * 2. Edit copies the present parameters and data directory, Apply passes an edit with the
 * fixture's ToolRun, and Rebuilds counts the view rebuilds posted since the last take. The tests
 * show which changes are taken without restarting anything, what declining to go offline keeps,
 * and the question for a new log size. They also cover tool modes on channel 1 and a move to a new
 * data directory.
 */
#include "core/app/general_parameters.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "app_fixture.h"
#include "core/app/online_state.h"
#include "core/foundation/host.h"
#include "core/foundation/protocol_mode.h"
#include "core/log/log_format.h"

namespace vt8::test {
namespace {

class GeneralParameters : public AppTest {
protected:
    void SetUp() override {
        StartRunning();
        p->com1.bp.cnr = 1;
        p->com2.bp.cnr = 2;
        host.notices.clear();
        // Messages posted at startup are dropped, so Rebuilds counts only the test's own.
        host.takePosted();
    }

    GeneralParamsEdit Edit() const { return {p->ap, p->av.DataDir}; }

    GeneralParamsResult Apply(const GeneralParamsEdit& e) { return ApplyGeneralParameters(*p, e, storage, run); }

    ToolRun run;

    int Rebuilds() {
        // takePosted empties the queue, so each call counts only what was posted since the
        // previous one.
        const auto posted = host.takePosted();
        return static_cast<int>(std::count_if(posted.begin(), posted.end(), [](const FakeHost::Posted& m) {
            return m.message == HostMessage::ViewRebuild;
        }));
    }
};

// Full-scale values and ilo alone give Unchanged: no question, no port reopened, no rebuild.
TEST_F(GeneralParameters, FullScaleValuesAloneAreTakenWithoutRestartingAnything) {
    GoOnline(*p);
    host.takePosted();
    const int opens = port1.openCount;
    GeneralParamsEdit e = Edit();
    e.ap.mwbits8 = 200;
    e.ap.mwbits11 = 1000;
    e.ap.ilo = 7;
    EXPECT_EQ(Apply(e), GeneralParamsResult::Unchanged);
    EXPECT_EQ(p->ap.mwbits8, 200);
    EXPECT_EQ(p->ap.mwbits11, 1000);
    EXPECT_EQ(p->ap.ilo, 7);
    EXPECT_TRUE(p->einst.online) << "no question, still online";
    EXPECT_TRUE(host.notices.empty());
    EXPECT_EQ(port1.openCount, opens);
    EXPECT_EQ(Rebuilds(), 0);
}

TEST_F(GeneralParameters, DecliningToGoOfflineKeepsAllButFocusAndFullScales) {
    GoOnline(*p);
    host.takePosted();
    GeneralParamsEdit e = Edit();
    e.ap.vka = 1 - p->ap.vka;
    e.ap.mwbits8 = 100;
    e.ap.ilo = 3;
    const int32_t vka = p->ap.vka;
    // Declining drops the change to vka but keeps mwbits8 and ilo, stays online and posts one
    // rebuild.
    host.answers = {NoticeAnswer::No};
    EXPECT_EQ(Apply(e), GeneralParamsResult::Declined);
    EXPECT_EQ(p->ap.vka, vka);
    EXPECT_EQ(p->ap.mwbits8, 100);
    EXPECT_EQ(p->ap.ilo, 3);
    EXPECT_TRUE(p->einst.online);
    EXPECT_EQ(Rebuilds(), 1);
}

TEST_F(GeneralParameters, ANewLogSizeRecreatesTheLogOnlyOnYes) {
    const int32_t oldSize = p->ap.maxlog;
    const int32_t oldPages = p->log.st.pageCount;
    GeneralParamsEdit e = Edit();
    e.ap.maxlog = oldSize + 5;
    e.ap.vka = 1 - p->ap.vka;
    // The log size question (text 1328) comes once; No keeps the old size while the change to vka
    // is still applied.
    host.answers = {NoticeAnswer::No};
    EXPECT_EQ(Apply(e), GeneralParamsResult::Applied);
    ASSERT_EQ(NoticeTexts().size(), 1u);
    EXPECT_EQ(NoticeTexts()[0], Txt(p->av.TxtList, 1328));
    EXPECT_EQ(p->ap.maxlog, oldSize) << "No keeps the old size";
    EXPECT_EQ(p->ap.vka, e.ap.vka) << "the other changes are taken";
    EXPECT_EQ(p->log.st.pageCount, oldPages);
    EXPECT_GE(Rebuilds(), 1);

    host.answers = {NoticeAnswer::Yes};
    EXPECT_EQ(Apply(e), GeneralParamsResult::Applied);
    EXPECT_EQ(p->ap.maxlog, oldSize + 5);
    // Yes makes the log anew with the page count of the new size.
    EXPECT_EQ(p->log.st.pageCount, PageCountFor(oldSize + 5)) << "the log is made anew in its new size";
}

TEST_F(GeneralParameters, ToDirectModeSetsTheLockTime) {
    p->ap.prot = 0;
    // Applying mode 2 replaces the lock time 30 with 4.
    p->com1.bp.spzt = 30;
    GeneralParamsEdit e = Edit();
    e.ap.prot = 2;
    EXPECT_EQ(Apply(e), GeneralParamsResult::Applied);
    EXPECT_EQ(p->ap.prot, 2);
    EXPECT_EQ(p->com1.bp.spzt, 4);
    EXPECT_TRUE(Emulator2Available(*p));
}

TEST_F(GeneralParameters, ToolModesRunOnChannel1AndReturnToTheModeBefore) {
    p->ap.prot = 2;
    GoOnline(*p);
    GeneralParamsEdit e = Edit();
    e.ap.prot = kModeProgDevice;
    e.ap.vka = 1 - p->ap.vka;
    const int32_t vka = p->ap.vka;
    // A tool mode takes only the mode: the program goes offline, channel 1 alone opens at 300
    // baud, 7 data bits, parity 2 and 2 stop bits, and mode 2 is kept to return to.
    EXPECT_EQ(Apply(e), GeneralParamsResult::ToolRunning);
    EXPECT_FALSE(p->einst.online);
    EXPECT_EQ(p->ap.prot, kModeProgDevice);
    EXPECT_EQ(run.mode, kModeProgDevice);
    EXPECT_EQ(run.returnProt, 2);
    EXPECT_TRUE(p->com1.se.open);
    EXPECT_FALSE(p->com2.se.open);
    EXPECT_EQ(port1.settings.baud, 300);
    EXPECT_EQ(port1.settings.dataBits, 7);
    EXPECT_EQ(port1.settings.parity, 2);
    EXPECT_EQ(port1.settings.stopBits, 2);
    EXPECT_EQ(p->ap.vka, vka) << "the other values are dropped";

    EndToolMode(*p, run);
    EXPECT_EQ(p->ap.prot, 2);
    EXPECT_EQ(run.mode, 0);
    EXPECT_FALSE(p->com1.se.open);
    // With no tool running, EndToolMode leaves the mode as it is.
    EndToolMode(*p, run);  // no tool: nothing
    EXPECT_EQ(p->ap.prot, 2);
}

TEST_F(GeneralParameters, ToolModeWithoutPortIsRefused) {
    // Port 0 on channel 1 refuses the tool mode with text 1137; a port that refuses to open is
    // refused the same way, and in both cases the mode stays.
    p->com1.bp.cnr = 0;
    GeneralParamsEdit e = Edit();
    e.ap.prot = kModeTerminal;
    const int32_t prot = p->ap.prot;
    EXPECT_EQ(Apply(e), GeneralParamsResult::NoPort);
    EXPECT_EQ(NoticeTexts(), std::vector<std::string>{Txt(p->av.TxtList, 1137)});
    EXPECT_EQ(p->ap.prot, prot);
    EXPECT_EQ(run.mode, 0);

    p->com1.bp.cnr = 1;
    port1.refuseOpen = true;
    EXPECT_EQ(Apply(e), GeneralParamsResult::NoPort);
    EXPECT_EQ(p->ap.prot, prot);
    EXPECT_EQ(run.mode, 0);
}

TEST_F(GeneralParameters, ANewDataDirectoryTakesTheLogSendDefinitionsAndSettings) {
    testing::TempDir other;
    const std::string dir = other.dir();
    p->av.setelisav = true;
    const std::string oldDefs = p->av.dtSeTeLi;
    GeneralParamsEdit e = Edit();
    e.dataDir = dir;
    // Yes saves the changed definitions to their old file before the move.
    host.answers = {NoticeAnswer::Yes};  // save the changed definitions
    EXPECT_EQ(Apply(e), GeneralParamsResult::Applied);
    EXPECT_EQ(p->av.DataDir, dir);
    // dir ends in a separator, so its parent path is the new folder itself, where the log must now
    // lie.
    EXPECT_EQ(std::filesystem::path(p->av.dtlog).parent_path(), std::filesystem::path(dir).parent_path());
    EXPECT_TRUE(std::filesystem::exists(p->av.dtlog));
    EXPECT_EQ(p->av.dtSeTeLi.substr(0, dir.size()), dir);
    EXPECT_TRUE(std::filesystem::exists(oldDefs)) << "the changed definitions went to their file";
    EXPECT_FALSE(p->av.setelisav);
    EXPECT_EQ(storage.ReadDataDirectory().value_or(""), dir);
    bool settings = false;
    // Any file in the new folder other than the log counts as the settings file.
    for (const auto& f : std::filesystem::directory_iterator(dir))
        settings = settings || f.path().string() != p->av.dtlog;
    EXPECT_TRUE(settings) << "the settings file is written there";
}

}  // namespace
}  // namespace vt8::test
