#pragma once
// Which send definition a channel sends next: the due test with its pauses,
// the twelve telegrams before the twelve lists, and the bookkeeping of
// repetitions, list rows and passes.
#include "core/foundation/channel_records.h"
#include "core/send/send_records.h"

namespace vt8 {

struct Program;

// Send states of a definition beyond idle (0) and due (1).
constexpr int kStatStepSent = 2;    // sent; its pause is still to start
constexpr int kStatPauseRunning = 3;

// The due test of definition d on channel c. It moves d on: a sent
// definition starts its pause (state 3) or is due again at once (no pause),
// a pause that has run out makes it due.
bool TakeIfDue(Program& p, const T_ComVar& c, T_SeDef& d);

// Whether some definition of the channel would be due now; changes nothing.
bool AnyDefinitionDue(const Program& p, const T_ComVar& c);

// The first due definition (telegrams 1..12, then lists with active rows) is
// encoded into c.se.te and counted as sent. True when a frame was built.
bool EncodeDueDefinition(Program& p, T_ComVar& c);

// The station of the first due definition, the broadcast entry standing for
// the first station of the set; the broadcast station when none is due.
int FirstDueStation(Program& p, T_ComVar& c);

}  // namespace vt8
