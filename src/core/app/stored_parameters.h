#pragma once
// General and channel parameters taken from a file (a log file's header, a
// send definition file) are outside input: before the channels use them,
// every field they act on is brought back into its range. A field outside
// its range takes its built-in value; a field within range stays as stored.
#include "core/app/program.h"
#include "core/foundation/catalogue.h"

namespace vt8 {

// Returns whether any field had to be replaced.
bool MakeSafe(T_AllgPar& ap);
// `channel` 1 or 2 selects the built-in station number of the channel.
bool MakeSafe(T_BetriebsPar& bp, int channel, const TextList& txt);

// After parameters were taken from a file: both records checked, the baud
// rates derived again from the list, both channels initialised and both
// filters normalised.
void TakeStoredParameters(Program& p);

}  // namespace vt8
