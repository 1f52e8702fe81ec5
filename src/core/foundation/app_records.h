#pragma once
// Application-wide records: the application state, the general parameters
// (stored in files) and the state of the telegram formatter.
//
// German field names:
//   AllgVar, AllgPar  general variables, general parameters
//   TeleAusgabe       telegram output (the formatter's working state)
//   Uhr, zt, tag      clock, time, day
//   Anz, anz          count (Anzahl)
//   dt...             file name (Datei): dtlog log, dtSeTeLi send definitions, dtTxt element texts
//   SeTeLi            send telegrams and lists
//   Txt               text
//   bitz              bit characters; tz separator (Trennzeichen); khex hexadecimal prefix
//   mskst, globst     station mask, broadcast (global) station
//   anstzeit          a trigger by the clock (Anstoss + Zeit)
//   setelisav         send definitions to be saved (SeTeLi + save)
//   prot, vka         protocol mode, traffic type (Verkehrsart)
//   daabg, ueb17      data kind handling, transmission option 17 (Uebertragung)
//   mwbits8/11        measured-value (Messwert) full scale for 8 and 11 bits
//   aflt, lflt        output filter (Ausgabe), log filter
//   res               reserved
//   ilo               the control that had the focus last
//   idi, id, znr      element text index, element key, line number (Zeilennummer)
//   lgadr, ExpStr     address width and text of the export format; tcl telegram colour pair
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "core/foundation/channel_records.h"
#include "core/foundation/clock.h"
#include "core/foundation/colour_index.h"
#include "core/foundation/filter_record.h"
#include "core/foundation/tdatetime.h"
#include "core/foundation/telegram_record.h"

namespace vt8 {

// Application state.
struct T_AllgVar {
    uint32_t Tick = 0;      // timer tick counter
    uint32_t OpenUhr = 0;   // tick of the delayed start-up step
    uint32_t msjetick = 0;  // measured ms per tick, 45..70
    SystemTime syszt;       // local time last read by the timer
    std::vector<std::string> TxtList;  // the text catalogue
    int32_t AnzCom = 0;        // serial ports found present
    int32_t ComNr[256] = {};   // their numbers, the first AnzCom valid
    int32_t pnr = 0;           // instance number 1 or 2
    uint32_t tmax = 0;         // longest online-view update, ms
    int32_t ofs = 0;           // telegram position in the frame: 8 interface modes, 4 direct
    int32_t ParaSeTeLi = 0;    // open definition editor: 0 none, 1 telegram, 2 list
    int32_t min = 0;           // minute of the last minute check
    int32_t mstag = 0;         // ms of the day at the last tick-length measurement
    std::string dtlog;         // log file
    std::string dtSeTeLi;      // send definition file
    std::string dtTxt;         // element text file, empty = none
    std::string dtfwp;         // programming-device file
    std::string DataDir;       // with trailing '/'
    std::string ProgDir;       // with trailing '/'
    char bitz[2] = {};         // shown for bit value 0 and 1
    char khex = 0;             // hexadecimal prefix in station lists
    char tz = 0;               // list separator
    uint8_t mskst = 0;         // mask and highest value of station numbers
    uint8_t globst = 0;        // broadcast station number
    bool setelisav = false;    // send definitions changed since load/save
    bool logsave = false;
    bool logerr = false;       // a log file operation failed
    bool anstzeit = false;     // some definition is triggered by the clock
    bool first = false;        // this instance obtained an instance slot
    bool test = false;         // switch "test"
    bool t2 = false;           // switch "t2"
    bool logopt = false;       // a log file was named on the command line
};

#pragma pack(push, 1)

// General parameters, stored byte for byte in the send definition file and the
// log file header.
struct T_AllgPar {
    int32_t lg;        // record length, 484
    int32_t ilo;       // dialog control that had the focus last
    int32_t prot;      // protocol mode 0..2 (3 and 4 never stored)
    int32_t vka;       // traffic type: 0 spontaneous, else polling
    int32_t daabg;
    int32_t ueb17;
    int32_t mwbits8;   // full-scale value of 8-bit measured values
    int32_t mwbits11;  // full-scale value of 11-bit measured values
    int32_t maxlog;    // log ring size
    T_Filter aflt;     // output filter
    T_Filter lflt;     // log filter
    uint8_t res[24];
};

#pragma pack(pop)

static_assert(sizeof(T_AllgPar) == 484);
static_assert(offsetof(T_AllgPar, lg) == 0);
static_assert(offsetof(T_AllgPar, ilo) == 4);
static_assert(offsetof(T_AllgPar, prot) == 8);
static_assert(offsetof(T_AllgPar, vka) == 12);
static_assert(offsetof(T_AllgPar, daabg) == 16);
static_assert(offsetof(T_AllgPar, ueb17) == 20);
static_assert(offsetof(T_AllgPar, mwbits8) == 24);
static_assert(offsetof(T_AllgPar, mwbits11) == 28);
static_assert(offsetof(T_AllgPar, maxlog) == 32);
static_assert(offsetof(T_AllgPar, aflt) == 36);
static_assert(offsetof(T_AllgPar, lflt) == 248);
static_assert(offsetof(T_AllgPar, res) == 460);
// The "filter active" bytes, written as 0 into files.
static_assert(offsetof(T_AllgPar, aflt) + offsetof(T_Filter, aktiv) == 240);
static_assert(offsetof(T_AllgPar, lflt) + offsetof(T_Filter, aktiv) == 452);

// State of formatting one telegram into display lines.
struct T_TeleAusgabe {
    int32_t idi = 0;      // element text entry, -1 = none
    int32_t id = 0;       // element key of the telegram's address
    int32_t znr = 0;      // display line being formatted
    int32_t lgadr = 0;    // width of the address column of the export format
    TDateTime dtalt = 0;  // time stamp of the last heading line
    std::string ExpStr;   // the address text of the export format
    T_FarbIndex tcl{};
    T_Telegramm te{};     // the copy being formatted
};

}  // namespace vt8
