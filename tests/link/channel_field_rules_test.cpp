// The rules of the channel parameter dialogs' fields.
#include "core/link/channel_field_rules.h"

#include <gtest/gtest.h>

#include "support/field_rule_checks.h"

namespace vt8 {
namespace {

TEST(ChannelFieldRules, BothDialogsTablesAreSound) {
    T_AllgVar av;
    av.globst = 0;
    av.mskst = 127;
    av.khex = '$';
    testing::ExpectSoundTable(av, DirectPortDialogRules());
    testing::ExpectSoundTable(av, InterfacePortDialogRules());
    // The line interface's ranges, per column: tolerance and Df are the receivers' only.
    for (int c = 0; c < 3; ++c) {
        EXPECT_EQ(kRulePdmBaud[c].low, 25);
        EXPECT_EQ(kRulePdmBaud[c].high, 2400);
        EXPECT_EQ(kRulePdmLockTime[c].low, 1);
        EXPECT_EQ(kRulePdmLockTime[c].high, 100000);
    }
    EXPECT_TRUE(kRulePdmTolerance[0].name.empty());
    EXPECT_EQ(kRulePdmDf[2].high, 50);
    EXPECT_EQ(kRuleDirectLockTime.high, 10000);
    EXPECT_TRUE(CheckEntry(av, kRuleStations, "3 5").ok);
    EXPECT_FALSE(CheckEntry(av, kRuleStations, "3 0 5").ok) << "0 is not above the broadcast station";
}

}  // namespace
}  // namespace vt8
