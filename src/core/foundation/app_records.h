#pragma once
// Application-wide records: the application state, the general parameters
// (stored in files) and the state of the telegram formatter.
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
    T_FarbIndex cli{};         // colour pair of the main window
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
    int32_t idi = 0;              // element text entry, -1 = none
    T_PComVar pcv = nullptr;      // channel of the telegram
    const uint8_t* pb = nullptr;  // byte cursor into te.b
    int32_t id = 0;
    int32_t znr = 0;
    int32_t objnr = 0;
    int32_t objanz = 0;
    int32_t objzl = 0;
    int32_t obja = 0;
    int32_t oalg = 0;
    int32_t lgztlk = 0;
    int32_t lgadr = 0;
    int32_t lgi = 0;
    int32_t tjs = 0;
    TDateTime dtalt = 0;  // time stamp of the last heading line
    std::string ExpStr;
    T_FarbIndex tcl{};
    T_Telegramm te{};     // the copy being formatted
};

}  // namespace vt8
