#pragma once
// What the entry fields of the two channel parameter dialogs take: the
// emulator's stations and cycle, the direct line's lock time, and the line
// interface's baud rates, lock times, tolerances and Df values of the sender
// and the two receivers.
#include <span>

#include "core/foundation/field_rules.h"

namespace vt8 {

// Station numbers as text; their limits are the program's (globst, mskst).
inline constexpr FieldRule kRuleStations{"sfStNr", EntryKind::Stations, 0, 0, 80};
// zykpt (seconds, spontaneous traffic) or zykchk (ms, polling).
inline constexpr FieldRule kRuleCycle{"sfZykPt", EntryKind::Integer, 0, 1000000, 7};
// The direct line's pause after every frame, ms.
inline constexpr FieldRule kRuleDirectLockTime{"edSpZt", EntryKind::Integer, 0, 10000, 5};

// The line interface's columns in the order the dialog shows them: sender,
// receiver 1, receiver 2.
inline constexpr FieldRule kRulePdmBaud[3] = {{"sfSeBaud", EntryKind::Integer, 25, 2400, 4},
                                              {"sfE1Baud", EntryKind::Integer, 25, 2400, 4},
                                              {"sfE2Baud", EntryKind::Integer, 25, 2400, 4}};
inline constexpr FieldRule kRulePdmLockTime[3] = {{"sfSeSpZt", EntryKind::Integer, 1, 100000, 6},
                                                  {"sfE1SpZt", EntryKind::Integer, 1, 100000, 6},
                                                  {"sfE2SpZt", EntryKind::Integer, 1, 100000, 6}};
// Tolerance and Df belong to the receivers only: no sender entry.
inline constexpr FieldRule kRulePdmTolerance[3] = {{},
                                                   {"sfE1Tol", EntryKind::Integer, 0, 50, 2},
                                                   {"sfE2Tol", EntryKind::Integer, 0, 50, 2}};
inline constexpr FieldRule kRulePdmDf[3] = {{},
                                            {"sfE1Df", EntryKind::Integer, 0, 50, 2},
                                            {"sfE2Df", EntryKind::Integer, 0, 50, 2}};

// Every entry field of each dialog.
std::span<const FieldRule> DirectPortDialogRules();
std::span<const FieldRule> InterfacePortDialogRules();

}  // namespace vt8
