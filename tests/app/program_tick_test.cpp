/*
 * Checks what the program's tick does once a full start has run: the delayed loading of the
 * element texts, the start of send definitions on the clock, the timed saving of log entries, and
 * the rules between output format and time column. Time is moved on with the fixture's Ticks, so
 * every expectation is a count of ticks after Start.
 */
#include "core/app/program_tick.h"

#include <gtest/gtest.h>

#include "app_fixture.h"
#include "core/app/online_state.h"
#include "core/app/send_commands.h"
#include "core/app/view_kind.h"
#include "core/foundation/catalogue.h"
#include "core/foundation/status_codes.h"
#include "core/send/send_control.h"

namespace vt8::test {
namespace {

class ProgramTickTest : public AppTest {};

TEST_F(ProgramTickTest, TheDelayedStepLoadsTheElementTextsAndForgetsAFileThatFails) {
    std::vector<std::string> asked;
    bool loads = true;
    // The loader is replaced before Start, so every call is recorded and its result is controlled
    // by `loads`, which the lambda reads by reference.
    p->window.loadElementTexts = [&](const std::string& file) {
        asked.push_back(file);
        return loads;
    };
    ASSERT_EQ(Start(), StartupResult::Running);
    const std::string file = p->av.dtTxt;
    // Nothing is loaded in the first six ticks; the seventh tick asks for the file once.
    Ticks(6);
    EXPECT_TRUE(asked.empty());
    Ticks(1);
    EXPECT_EQ(asked, std::vector<std::string>{file});
    EXPECT_EQ(p->av.dtTxt, file);
    Ticks(100);
    EXPECT_EQ(asked.size(), 1u) << "once only";

    loads = false;
    // A fresh program whose loader fails must end with dtTxt empty.
    p = NewProgram();
    p->window.loadElementTexts = [&](const std::string&) { return loads; };
    StartRunning();
    EXPECT_EQ(p->av.dtTxt, "");
}

TEST_F(ProgramTickTest, ClockTriggersStartTheirDefinitions) {
    // The start is at 10:14:50, so a definition due every 15 minutes should start at 10:15.
    host.clock.setLocalTime(2024, 3, 5, 10, 14, 50);
    StartRunning();
    T_SeDef& d = p->seTe.te[2].def;
    d.anst = kTriggerInterval;
    d.min = 15;
    d.anzT = 0;  // sends until stopped
    StopSending(*p);  // arms the clock check
    p->com1.bp.cnr = 1;
    GoOnline(*p);
    Ticks(2);
    EXPECT_FALSE(SendingActive(*p));
    // 12000 / 55 gives 218 ticks, about 12 s, so the clock passes 10:15:00.
    Ticks(12000 / 55);  // past 10:15
    EXPECT_TRUE(SendingActive(*p));
}

TEST_F(ProgramTickTest, EntriesReachTheFileWithinSeconds) {
    StartRunning();
    ResetCounters(*p);
    ASSERT_FALSE(logged.empty());
    // Resetting the counters logs message 585 as a text entry; s0 holds a length byte followed by
    // the characters.
    EXPECT_EQ(logged.back().stat, kStatText);
    EXPECT_EQ(logged.back().ta, kTaMessage);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(logged.back().s0 + 1), logged.back().s0[0]),
              Txt(p->av.TxtList, 585));
    EXPECT_TRUE(p->log.unsaved);
    // 3000 / 55 gives 54 ticks, about 3 s, after which the entry must be on disk.
    Ticks(3000 / 55);
    EXPECT_FALSE(p->log.unsaved);
}

TEST_F(ProgramTickTest, TheExportFormatKeepsTheTimeColumn) {
    StartRunning();
    SetOutputFormat(*p, 7);
    // With format 7 the time column is on and toggling it changes nothing; with format 3 it
    // toggles off.
    EXPECT_TRUE(p->einst.zeit);
    ToggleTimeColumn(*p);
    EXPECT_TRUE(p->einst.zeit);
    SetOutputFormat(*p, 3);
    ToggleTimeColumn(*p);
    EXPECT_FALSE(p->einst.zeit);
    // Format 9 is refused and format 3 is kept.
    SetOutputFormat(*p, 9);
    EXPECT_EQ(p->einst.format, 3);
}

}  // namespace
}  // namespace vt8::test
