/*
 * Collects, for each of the two channel parameter dialogs, the entry-field rules it uses and hands
 * them out as spans over static arrays. The interface dialog leaves out the empty sender slots of
 * the tolerance and Df tables.
 */
#include "core/link/channel_field_rules.h"

namespace vt8 {

namespace {

constexpr FieldRule kDirectRules[] = {kRuleStations, kRuleCycle, kRuleDirectLockTime};

// Order follows the dialog's columns. Index 0 of kRulePdmTolerance and kRulePdmDf is an empty
// rule, so it is skipped.
constexpr FieldRule kInterfaceRules[] = {
    kRuleStations,        kRuleCycle,           kRulePdmBaud[0],      kRulePdmBaud[1],      kRulePdmBaud[2],
    kRulePdmLockTime[0],  kRulePdmLockTime[1],  kRulePdmLockTime[2],  kRulePdmTolerance[1], kRulePdmTolerance[2],
    kRulePdmDf[1],        kRulePdmDf[2]};

}  // namespace

std::span<const FieldRule> DirectPortDialogRules() { return kDirectRules; }
std::span<const FieldRule> InterfacePortDialogRules() { return kInterfaceRules; }

}  // namespace vt8
