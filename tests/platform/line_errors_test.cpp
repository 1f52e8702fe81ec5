/*
 * Checks lineErrorBits, which merges the decoder's marks with the growth of the driver's error
 * counters into one set of error bits, and counterGrowth, which takes the difference between two
 * counter readings.
 */
#include "platform/line_errors.h"

#include <gtest/gtest.h>

namespace vt8::platform {
namespace {

using namespace line_error;

TEST(LineErrors, CombinesMarksAndCounters) {
    struct Case {
        const char* name;
        ParmrkDecoder::Result marks;
        ErrorCounters growth;
        bool parityOnLine;
        uint8_t expected;
    };
    // A marked byte alone counts as parity when parity is on and as framing otherwise; when the
    // counters grew, they decide instead.
    const Case cases[] = {
        {"nothing", {}, {}, true, 0},
        {"break mark is 64", {0, false, true}, {}, false, 64},
        {"counted break", {}, {0, 0, 0, 0, 1}, false, kBreak},
        {"marked byte, parity on", {1, true, false}, {}, true, kParity},
        {"marked byte, no parity", {1, true, false}, {}, false, kFraming},
        {"counters tell framing", {1, true, false}, {0, 0, 0, 2, 0}, true, kFraming},
        {"counters tell both", {1, true, false}, {0, 0, 1, 1, 0}, true, kParity | kFraming},
        {"overruns", {}, {3, 1, 0, 0, 0}, true, kOverrun | kReceiveOverflow},
        {"break with marked byte", {1, true, true}, {}, true, kParity | kBreak},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(lineErrorBits(c.marks, c.growth, c.parityOnLine), c.expected);
    }
}

TEST(LineErrors, CounterGrowthSurvivesWrapAround) {
    // Unsigned subtraction carries over the wrap: overrun goes from 0xFFFFFFFF to 1, a growth of
    // 2, and frame from 7 to 9, also 2.
    const ErrorCounters before{0xFFFFFFFFu, 5, 0, 7, 1};
    const ErrorCounters now{1, 5, 0, 9, 1};
    const ErrorCounters g = counterGrowth(before, now);
    EXPECT_EQ(g.overrun, 2u);
    EXPECT_EQ(g.bufferOverrun, 0u);
    EXPECT_EQ(g.frame, 2u);
    EXPECT_EQ(lineErrorBits({}, g, true), kOverrun | kFraming);
}

}  // namespace
}  // namespace vt8::platform
