// The choice of port, line, emulator role and mode written into the records
// the way the emulator and port dialog writes it on OK.
#include "core/link/line_choice.h"

#include <gtest/gtest.h>

#include <cstring>

#include "app/app_fixture.h"
#include "core/app/stored_parameters.h"

namespace vt8::test {
namespace {

using LineChoiceTest = AppTest;

TEST_F(LineChoiceTest, AChoiceIsWrittenWholeAndTheChannelInitialised) {
    ASSERT_EQ(Start(), StartupResult::Running);
    Program& prog = *p;
    prog.ap.prot = 2;
    prog.ap.vka = 0;
    LineChoice c;
    c.port = 7;
    c.baud = 9600;
    c.parity = 0;
    c.dataBits = 7;
    c.stopBits = 2;
    c.function = 2;
    c.stations = "3,5";
    ASSERT_EQ(ApplyLineChoice(prog, prog.com1, c), ChoiceError::None);
    const T_BetriebsPar& bp = prog.com1.bp;
    EXPECT_EQ(bp.cnr, 7);
    EXPECT_EQ(bp.baud, 9600);
    EXPECT_EQ(BaudFromList(prog.av.TxtList, bp.BaudI), 9600);
    EXPECT_EQ(bp.pari, 0);
    EXPECT_EQ(bp.data, 7);
    EXPECT_EQ(bp.stop, 2);
    EXPECT_EQ(bp.fkt, 2);
    ASSERT_EQ(bp.st.anz, 2);
    EXPECT_EQ(bp.st.a[0], 3);
    EXPECT_EQ(bp.st.a[1], 5);
    EXPECT_EQ(bp.st.a[2], 0);  // the global station after the last one
    // Initialised: outstation in spontaneous traffic, time-out from 9600 baud.
    EXPECT_EQ(prog.com1.se.sim, 2);
    EXPECT_EQ(prog.com1.em.TOut, 373u);
    EXPECT_EQ(prog.com1.se.st, 3);

    // An empty choice changes nothing.
    const T_BetriebsPar before = bp;
    ASSERT_EQ(ApplyLineChoice(prog, prog.com1, LineChoice{}), ChoiceError::None);
    EXPECT_EQ(std::memcmp(&before, &bp, sizeof bp), 0);
}

TEST_F(LineChoiceTest, ARefusedChoiceWritesNothing) {
    ASSERT_EQ(Start(), StartupResult::Running);
    Program& prog = *p;
    prog.com2.bp.cnr = 4;
    const struct {
        LineChoice choice;
        ChoiceError error;
    } cases[] = {
        {{.baud = 9601}, ChoiceError::Baud},
        {{.port = 4}, ChoiceError::PortTaken},  // the other channel's port
        {{.port = 257}, ChoiceError::Port},
        {{.parity = 5}, ChoiceError::Parity},
        {{.dataBits = 9}, ChoiceError::DataBits},
        {{.stopBits = 0}, ChoiceError::StopBits},
        {{.function = 3}, ChoiceError::Function},
        {{.stations = "3 0 5"}, ChoiceError::Stations},  // 0 is not above the global station
        {{.stations = "128"}, ChoiceError::Stations},
        {{.stations = ""}, ChoiceError::Stations},
    };
    for (const auto& c : cases) {
        LineChoice bad = c.choice;
        bad.baud = bad.baud.value_or(19200);  // a good field beside the bad one is not written either
        const T_BetriebsPar before = prog.com1.bp;
        EXPECT_EQ(ApplyLineChoice(prog, prog.com1, bad), c.error);
        EXPECT_EQ(std::memcmp(&before, &prog.com1.bp, sizeof before), 0);
    }
    EXPECT_EQ(BaudIndex(prog.av.TxtList, 38400), 13);
    EXPECT_EQ(BaudList(prog.av.TxtList).size(), 14u);
}

TEST_F(LineChoiceTest, TheModeDecidesTheRoleAndChannelTwo) {
    ASSERT_EQ(Start(), StartupResult::Running);
    Program& prog = *p;
    prog.com1.bp.cnr = 1;
    prog.com2.bp.cnr = 2;
    prog.com1.bp.fkt = 1;
    ASSERT_EQ(ApplyModeChoice(prog, {.prot = 2, .vka = 1}), ChoiceError::None);
    EXPECT_EQ(prog.com1.se.sim, 3);  // central station, polling
    EXPECT_EQ(prog.com2.bp.cnr, 2);
    ASSERT_EQ(ApplyModeChoice(prog, {.prot = 0}), ChoiceError::None);
    EXPECT_EQ(prog.com1.se.sim, 0);  // no emulation in mode 0
    EXPECT_EQ(prog.com2.bp.cnr, 0);  // channel 2 is not used in the interface modes
    EXPECT_EQ(ApplyModeChoice(prog, {.prot = 3}), ChoiceError::Mode);
    EXPECT_EQ(ApplyModeChoice(prog, {.vka = 2}), ChoiceError::Traffic);
    EXPECT_EQ(prog.ap.prot, 0);
}

}  // namespace
}  // namespace vt8::test
