#pragma once
// Run-time control of the send definitions: reset, row counting, stopping,
// start requests, the reception and clock triggers, and taking back an
// editor's working copy. The send engine moves a started definition on.
#include "core/app/program.h"
#include "core/foundation/telegram_record.h"
#include "core/send/send_records.h"

namespace vt8 {

// Trigger kinds (anst).
constexpr int kTriggerUser = 0;
constexpr int kTriggerTelegram = 1;   // a telegram with given number, data kind, first byte
constexpr int kTriggerShort = 2;      // a short telegram with a given code
constexpr int kTriggerMinute = 3;     // the minute of the hour equals min
constexpr int kTriggerInterval = 4;   // the minute is a multiple of min

// Send states (T_SeDef.stat).
constexpr int kStatIdle = 0;
constexpr int kStatDue = 1;

// Catalogue texts of refused start requests.
constexpr int kTextOffline = 870;
constexpr int kTextNoPort = 1137;
constexpr int kTextListEmpty = 874;

bool IsClockTriggered(const T_SeDef& d);

// stat and anzS to 0; a clock-triggered definition sets av.anstzeit. Lists
// also restart at row 1.
void Reset(T_AllgVar& av, T_SeTe& te);
void Reset(T_AllgVar& av, T_SeLi& li);

// Resets the list and computes letzteAkt (highest active row, 0 for none)
// and anzAkt (active rows up to it).
void CountRows(T_AllgVar& av, T_SeLi& li);

// anstzeit off, then every telegram and list reset: nothing is due any more,
// and anstzeit is on again exactly when a definition has a clock trigger.
void StopAll(Program& p);
void CountAll(Program& p);

// Start requests of telegram or list slot n (1..12): 0 when the definition
// was made due, else the catalogue text of the refusal (870 offline, 1137
// channel without port, 874 list without active rows, and 1137 for a slot
// number or channel selector that names no channel).
int StartTelegram(Program& p, int slot);
int StartList(Program& p, int slot);

// Starts every definition of kind 1 or 2 that the telegram received on
// channel `rx` matches (telegrams 1..12, then lists 1..12). The telegram is
// the accepted frame as the acceptance step passes it on.
void RunReceptionTriggers(Program& p, const T_ComVar& rx, const T_Telegramm& te);

// The minute of the hour changed to `minute`: anstzeit is cleared and set
// again for every definition of kind 3 or 4, which becomes due when kind 3
// (or 4 with min 0) meets its minute, or kind 4's minute is a multiple of min.
void RunClockTriggers(Program& p, int minute);

// Takes an editor's working copy back into slot n (1..12). The slot keeps
// its send state (stat, wzEnde); a difference sets av.setelisav. A list is
// counted (and so reset) afterwards and the working copy gets its counts.
// A slot number out of range changes nothing.
void StoreTelegramFromEditor(Program& p, int slot, T_SeTe& work);
void StoreListFromEditor(Program& p, int slot, T_SeLi& work);

}  // namespace vt8
