#pragma once
// The data lines that show an entry's bytes rather than its meaning: the
// hexadecimal dump, the binary byte series of line telegrams and the value
// lines of impulse records. Line k of ta.te; empty after the last line.
#include <string>

#include "core/foundation/app_records.h"
#include "core/foundation/catalogue.h"
#include "core/foundation/settings_record.h"

namespace vt8 {

// Sixteen frame bytes a line, in hexadecimal and as characters.
std::string HexDumpLine(const TextList& texts, const T_TeleAusgabe& ta, int k);

// Six telegram bytes a line, in binary (without the interface header, check
// byte and end character outside direct mode).
std::string BinarySeriesLine(const T_AllgVar& av, const T_AllgPar& ap, const T_TeleAusgabe& ta, int k);

// Eight impulse values a line, with their flag bits in front.
std::string ImpulseLine(const T_AllgVar& av, const T_AllgPar& ap, const T_Einst& einst,
                        const T_TeleAusgabe& ta, int k);

}  // namespace vt8
