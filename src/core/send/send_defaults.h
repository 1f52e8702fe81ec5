#pragma once
// The built-in contents of the send definitions.
#include <string>
#include <string_view>
#include <vector>

#include "core/send/send_records.h"

namespace vt8 {

// The empty object: list rows equal to it byte for byte count as empty.
T_SeObj EmptySeObj();

// Converts a UTF-8 catalogue text to the bytes of a stored short string.
using AnsiEncoder = std::string (*)(std::string_view utf8);

// The built-in send telegrams and lists. Their names come from catalogue
// texts 50 + n and 1187; texts missing from the catalogue give "".
void SetSendDefaults(T_SeTeBlock& tele, T_SeLiBlock& lists,
                     const std::vector<std::string>& texts, AnsiEncoder toAnsi);

}  // namespace vt8
