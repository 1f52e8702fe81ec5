#pragma once
// The decoded line of a line telegram in the output formats Bit (2),
// Logisch (3), MW (4) and Hex/BCD (5): the header fields, then a data text.
#include <string>

#include "core/foundation/app_records.h"
#include "core/foundation/settings_record.h"
#include "core/foundation/telegram_record.h"

namespace vt8 {

// The header fields of a line telegram as the formatter shows them. Fields
// the record holds (station, data kind, number, length class) come from the
// record, the others from the frame; every one is masked to its width.
struct TelHeader {
    int tge = 0;    // station flag
    int st = 0;     // station
    int tfk = 0;    // sequence number
    int ueb = 0;    // acknowledgement flag
    int da = 0;     // data kind
    int telNr = 0;  // telegram number
    int lg = 0;     // length class
    int sys = 0;    // system field
    bool isShort = false;  // a frame that is only a telegram header
    int code = 0;          // the 4-bit code of a short telegram
};

TelHeader ReadTelHeader(const T_AllgVar& av, const T_AllgPar& ap, const T_Telegramm& te);

// Data bits of a telegram by its length class: 16, 16, 9, 9, 36, 36, 72, 72.
int DataBitCount(int lengthClass);

// Decoded line k of ta.te (k = 0, 1); empty when there is no such line.
// Line 0 of a long 72-bit telegram may be split; line 1 then carries the
// rest, indented by the prefix width.
std::string DecodedTelLine(const T_AllgVar& av, const T_AllgPar& ap, const T_Einst& einst,
                           T_TeleAusgabe& ta, int k);
// The same line appended to out, built there in place.
void AppendDecodedTelLine(const T_AllgVar& av, const T_AllgPar& ap, const T_Einst& einst, T_TeleAusgabe& ta,
                          int k, std::string& out);

}  // namespace vt8
