/*
 * Checks going online and offline through ToggleOnline, GoOnline, GoOffline and AskGoOffline on a
 * running program whose channels start on ports 1 and 2. The tests look at the ports' open flags,
 * the view flag ausgonl, counters and timing fields that are cleared, the last logged entry, and
 * the notices and answers passed through the fixture's host.
 */
#include "core/app/online_state.h"

#include <gtest/gtest.h>

#include "app_fixture.h"
#include "core/app/log_commands.h"
#include "core/foundation/status_codes.h"
#include "core/log/log_file.h"

namespace vt8::test {
namespace {

class OnlineState : public AppTest {
protected:
    // Clears notices and posted messages from the start so that each test counts only its own.
    void SetUp() override {
        StartRunning();
        p->com1.bp.cnr = 1;
        p->com2.bp.cnr = 2;
        host.notices.clear();
        host.takePosted();
    }
};

TEST_F(OnlineState, GoingOnlineOpensBothPortsAndShowsTheOnlineView) {
    p->zaehler[0].anz = 5;
    p->einst.ausgonl = false;
    ToggleOnline(*p);
    EXPECT_TRUE(p->einst.online);
    EXPECT_TRUE(p->com1.se.open && p->com2.se.open);
    // Counter 0 holds 5 before going online and 0 afterwards.
    EXPECT_EQ(p->zaehler[0].anz, 0) << "cleared; port entries are not counted";
    EXPECT_TRUE(p->einst.ausgonl);

    p->av.tmax = 99;
    ToggleOnline(*p);
    EXPECT_FALSE(p->einst.online);
    EXPECT_FALSE(p->com1.se.open || p->com2.se.open);
    EXPECT_FALSE(p->einst.ausgonl) << "offline shows the log view";
    // Going offline resets tmax from 99 to 0 and logs a kStatPortClosed entry, without any notice.
    EXPECT_EQ(p->av.tmax, 0u);
    EXPECT_EQ(logged.back().stat, kStatPortClosed);
    EXPECT_TRUE(host.notices.empty());
}

TEST_F(OnlineState, WithoutAUsablePortTheProgramStaysOffline) {
    // With no port on either channel there is one notice and the program stays offline.
    p->com1.bp.cnr = 0;
    p->com2.bp.cnr = 0;
    GoOnline(*p);
    EXPECT_FALSE(p->einst.online);
    EXPECT_EQ(NoticeTexts().size(), 1u);
    EXPECT_EQ(NoticeTexts()[0].substr(0, 15), "No channel has ");

    p->com1.bp.cnr = 1;
    // A port that refuses to open also keeps the program offline, and the channel's cnr drops to
    // 0.
    port1.refuseOpen = true;
    GoOnline(*p);
    EXPECT_FALSE(p->einst.online);
    EXPECT_EQ(p->com1.bp.cnr, 0) << "a port that cannot be opened is given up";
}

TEST_F(OnlineState, GoingOnlineRecordsIntoTheDefaultLogUnlessOneWasNamedAtTheStart) {
    // Opening old.lg8 by command is not enough to keep it: going online returns to the default
    // log, and only logopt keeps the named one.
    const std::string defaultLog = p->av.dtlog;
    ASSERT_TRUE(OpenLogCommand(*p, Data("old.lg8")));
    EXPECT_EQ(p->av.dtlog, Data("old.lg8"));
    GoOnline(*p);
    EXPECT_EQ(p->av.dtlog, defaultLog);

    GoOffline(*p);
    ASSERT_TRUE(OpenLogCommand(*p, Data("old.lg8")));
    p->av.logopt = true;  // as when named on the command line
    GoOnline(*p);
    EXPECT_EQ(p->av.dtlog, Data("old.lg8"));
}

TEST_F(OnlineState, AskingToGoOffline) {
    EXPECT_TRUE(AskGoOffline(*p)) << "offline: no question";
    EXPECT_TRUE(host.notices.empty());
    GoOnline(*p);
    // The two queued answers serve two questions in turn: No keeps the program online, Yes takes
    // it offline.
    host.answers = {NoticeAnswer::No, NoticeAnswer::Yes};
    EXPECT_FALSE(AskGoOffline(*p));
    EXPECT_TRUE(p->einst.online);
    EXPECT_TRUE(AskGoOffline(*p));
    EXPECT_FALSE(p->einst.online);
    EXPECT_EQ(host.notices.size(), 2u);
    EXPECT_EQ(host.notices[0].buttons, NoticeButtons::YesNo);
}

}  // namespace
}  // namespace vt8::test
