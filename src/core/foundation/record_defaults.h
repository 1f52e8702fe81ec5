#pragma once
// The built-in contents of the shared records.
#include <string>
#include <string_view>
#include <vector>

#include "core/foundation/app_records.h"
#include "core/foundation/channel_records.h"
#include "core/log/filter_record.h"
#include "core/send/send_records.h"

namespace vt8 {

// Channel record 1's operating parameters (all bytes not named are 0).
void SetDefaults(T_BetriebsPar& bp);
// Application state before the catalogue and settings are read.
void SetDefaults(T_AllgVar& av);
// General parameters with both filters empty and off.
void SetDefaults(T_AllgPar& ap);
// An empty filter: no criterion, switched off, fixed fields filled in.
void SetDefaults(T_Filter& f);

// The empty object: list rows equal to it byte for byte count as empty.
T_SeObj EmptySeObj();

// Converts a UTF-8 catalogue text to the bytes of a stored short string.
using AnsiEncoder = std::string (*)(std::string_view utf8);

// The built-in send telegrams and lists. Their names come from catalogue
// texts 50 + n and 1187; texts missing from the catalogue give "".
void SetSendDefaults(T_SeTeBlock& tele, T_SeLiBlock& lists,
                     const std::vector<std::string>& texts, AnsiEncoder toAnsi);

}  // namespace vt8
