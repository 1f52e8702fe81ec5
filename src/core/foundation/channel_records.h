#pragma once
// The state of one serial channel: operating parameters (stored in files),
// receiver, sender and emulator, LEDs.
//
// German field names:
//   ComVar            channel record; BetriebsPar operating parameters
//   EmpfVar, SendVar  receiver state, sender state; StatBild station image
//   StatNr, st, anz   station numbers, a station, count (Anzahl)
//   cnr, BaudI        port number (COM number), index into the baud list
//   fkt               emulator function (Funktion)
//   zykpt, zykchk     cycle time, spontaneous and polling traffic (Zyklus)
//   pari, spik        parity, spike suppression
//   pdm               line interface parameters (DPDM/PCM)
//   stvh              station byte present (Station vorhanden)
//   spzt              lock time (Sperrzeit); tv, tn RTS lead and lag (Vor-, Nachlauf)
//   sverz             send delay (Sendeverzoegerung)
//   paend             modem line changes (Pegelaenderung)
//   enr, snr          direction number of receiver, of sender
//   bnr, tlg          bytes received, expected frame length (Telegrammlaenge)
//   fehl              errors (Fehler); syn synchronised; zyklf cycle flag
//   letzte, grenze, aktuell  last sent, window limit, current
//   u1, u2, u3, twu   sender timers (Uhr), wait timer
//   wh                repetition store (Wiederholung); lt link-test switches
//   Led, uhrLed       activity indicator and its countdown
#include <cstddef>
#include <cstdint>

#include "core/foundation/telegram_record.h"

namespace vt8 {

static_assert(sizeof(bool) == 1, "records hold one-byte booleans");

class PortIo;  // the channel's serial port, defined by the link engine

#pragma pack(push, 1)

// A list of station numbers; after the last valid entry stands the broadcast
// station number as terminator.
struct T_StatNr {
    uint16_t a[16];
    int32_t anz;  // valid entries, 0..15
};

// Operating parameters of one channel, stored byte for byte in the send
// definition file and the log file header.
struct T_BetriebsPar {
    int32_t lg;      // record length, 292
    int32_t ilo;     // focus control of the direct-mode parameter dialog
    int32_t pgi;     // active page of that dialog
    int32_t cnr;     // serial port number, 0 = channel not used
    int32_t baud;    // bit/s, derived from BaudI
    int32_t BaudI;   // index into the baud-rate list
    T_StatNr st;     // stations served by this channel
    int32_t pdmilo;  // focus control of the interface-mode parameter dialog
    int32_t pdmpgi;  // active page of that dialog
    int32_t fkt;     // emulator function: 0 off, 1 central station, else outstation
    int32_t zykpt;   // cycle time in s, spontaneous traffic
    int32_t zykchk;  // cycle time in ms, polling traffic
    int32_t listnr;  // list choice: 0 none, 1..14
    uint8_t pari;    // 0 none, 1 odd, 2 even, 3 mark, 4 space
    uint8_t data;    // data bits 5..8
    uint8_t stop;    // stop bits 1 or 2
    uint8_t spik;    // spike suppression on when 1
    // Line interface parameters, one group each for receiver 1, sender,
    // receiver 2: baud, modulation index, Hamming index, lock time ms,
    // lock-time flank index, tolerance, Df, reserved.
    int32_t pdm[3][8];
    int32_t stvh[4];  // per direction 1..4 (index ek - 1): 1 = station byte present
    int32_t f7;
    int32_t f8;
    int32_t spzt;   // lock time in ms
    int32_t tv;     // RTS lead time in ms, direct mode
    int32_t tn;     // RTS lag time in ms, direct mode
    int32_t sverz;  // send delay in ms, direct mode
    uint8_t f1[64];
    uint8_t rts;    // RTS function
    uint8_t paend;  // modem lines reported: bit 7 DCD, bit 6 DSR, bit 5 CTS
    uint8_t f5;
    uint8_t f6;
};

#pragma pack(pop)

static_assert(sizeof(T_StatNr) == 36);
static_assert(offsetof(T_StatNr, a) == 0);
static_assert(offsetof(T_StatNr, anz) == 32);

static_assert(sizeof(T_BetriebsPar) == 292);
static_assert(offsetof(T_BetriebsPar, lg) == 0);
static_assert(offsetof(T_BetriebsPar, ilo) == 4);
static_assert(offsetof(T_BetriebsPar, pgi) == 8);
static_assert(offsetof(T_BetriebsPar, cnr) == 12);
static_assert(offsetof(T_BetriebsPar, baud) == 16);
static_assert(offsetof(T_BetriebsPar, BaudI) == 20);
static_assert(offsetof(T_BetriebsPar, st) == 24);
static_assert(offsetof(T_BetriebsPar, pdmilo) == 60);
static_assert(offsetof(T_BetriebsPar, pdmpgi) == 64);
static_assert(offsetof(T_BetriebsPar, fkt) == 68);
static_assert(offsetof(T_BetriebsPar, zykpt) == 72);
static_assert(offsetof(T_BetriebsPar, zykchk) == 76);
static_assert(offsetof(T_BetriebsPar, listnr) == 80);
static_assert(offsetof(T_BetriebsPar, pari) == 84);
static_assert(offsetof(T_BetriebsPar, data) == 85);
static_assert(offsetof(T_BetriebsPar, stop) == 86);
static_assert(offsetof(T_BetriebsPar, spik) == 87);
static_assert(offsetof(T_BetriebsPar, pdm) == 88 && sizeof(T_BetriebsPar::pdm) == 96);
static_assert(offsetof(T_BetriebsPar, stvh) == 184 && sizeof(T_BetriebsPar::stvh) == 16);
static_assert(offsetof(T_BetriebsPar, f7) == 200);
static_assert(offsetof(T_BetriebsPar, f8) == 204);
static_assert(offsetof(T_BetriebsPar, spzt) == 208);
static_assert(offsetof(T_BetriebsPar, tv) == 212);
static_assert(offsetof(T_BetriebsPar, tn) == 216);
static_assert(offsetof(T_BetriebsPar, sverz) == 220);
static_assert(offsetof(T_BetriebsPar, f1) == 224 && sizeof(T_BetriebsPar::f1) == 64);
static_assert(offsetof(T_BetriebsPar, rts) == 288);
static_assert(offsetof(T_BetriebsPar, paend) == 289);
static_assert(offsetof(T_BetriebsPar, f5) == 290);
static_assert(offsetof(T_BetriebsPar, f6) == 291);

// One LED of the LED tool bar and its countdown.
struct T_LedVar {
    // Image index in the LED image list: receive 0 off / 1 on, transmit
    // 2 off / 3 on; the "on" image follows the "off" one.
    int tbtn = 0;
    int32_t uhrLed = 0;  // countdown in ticks, 0 = off and ready to light
};

// Receiver state of one channel.
struct T_EmpfVar {
    uint32_t TOut = 0;     // time-out in ms of a started frame
    uint32_t toc = 0;      // ms-counter deadline of the frame in progress
    uint8_t tfk[15] = {};  // per-station receive sequence state
    uint16_t bnr = 0;      // bytes of the frame in progress, 0 = none
    uint16_t tlg = 0;      // expected length of the frame in progress
    uint16_t fehl = 0;     // line error bits, + 64 for a break
    T_Telegramm te{};      // frame being received or last received
    uint16_t anz = 0;      // bytes in the current receive block, at most 269
    uint16_t anzspik = 0;  // spikes counted
    uint8_t enr = 0;       // direction number of this receiver: 1 or 3
    uint8_t fcb = 0;       // receive state byte
    bool syn = false;      // a start character opened the frame in progress
    bool zyklf = false;    // receive flag
};

// The emulator's repetition store of one station.
struct T_StatBild {
    int32_t letzte = 0;   // sequence number of the last sequenced telegram sent; 31 = not synchronised
    int32_t stop = 0;     // stop flag, 0 or 1
    int32_t grenze = 0;   // window limit 1..30
    int32_t aktuell = 0;  // current number
    T_Telegramm te[30]{}; // te[k - 1] holds sequence number k
};

// Sender and emulator state of one channel. The host's one-shot timers fire
// on the main loop, so no field here is written from another thread.
struct T_SendVar {
    uint32_t u1 = 0;   // tick deadline of sender timer 1
    uint32_t u2 = 0;   // tick deadline of sender timer 2
    uint32_t u3 = 0;   // tick deadline of the cycle check
    uint32_t twu = 0;  // tick deadline of the wait timer
    int32_t spzt = 0;  // lock time in ms
    int32_t chkant = 0;
    uint32_t chkwt = 0;
    int32_t scnanz = 0;
    int32_t scni = 0;
    uint32_t scnwt = 0;
    uint32_t scnant = 0;
    int32_t listi = 0;
    int32_t pttick = 0;
    int32_t ptuhr = 0;
    int32_t ptsend = 0;
    int32_t usi = 0;
    int32_t stat = 0;  // sender phase, 0 = idle
    int32_t pstat = 0;
    uint32_t hTime = 0;  // pending one-shot timer, 0 = none
    float imp0 = 0;      // interface mode: ms per bit of the sender baud
    float imp1 = 0;      // (modulation index + 20) tenths of imp0
    int32_t tfkrst = 0;
    uint32_t tfkrstu = 0;
    int32_t tfkquit = 0;
    int32_t tfknf = 0;
    int32_t tfknfa = 0;
    int32_t sedata = 0;
    int32_t sescan = 0;
    int32_t st = 0;       // current station number
    int32_t pdmstrt = 0;  // line interface: 0 free, 1 params due, 2 awaiting answer, 3 next block
    T_Telegramm te{};     // telegram being sent
    T_StatBild wh[15];    // per station index
    int32_t akt = 0;      // 1 while an engine step runs
    int32_t sim = 0;      // emulator function in effect
    uint8_t snr = 0;      // direction number of this sender: 2 or 4
    uint8_t paend = 0;    // modem status trigger mask
    bool open = false;    // the port is open
    bool secheck = false;
    bool wait = false;    // a frame is on the line
    bool sofse = false;
    bool lt[12] = {};     // link-test switches
};

// The complete state of one channel.
struct T_ComVar {
    PortIo* pCp = nullptr;  // the channel's serial port
    T_LedVar LedR;
    T_LedVar LedT{2, 0};
    T_BetriebsPar bp{};
    uint16_t hCpOutBuffUsed = 0;  // handle of the "output buffer used" trigger
    uint16_t hCpModStat = 0;      // handle of the modem status trigger
    T_EmpfVar em;
    T_SendVar se;
    // Port watch of the link engine: the modem lines seen last (their changes
    // are found by comparison), and a port whose device went away while open.
    uint8_t modemLast = 0;
    bool lost = false;
    uint32_t probeTick = 0;  // tick of the next look for the lost device
};

using T_PComVar = T_ComVar*;

// Telegrams and errors counted for one direction (anz, fehl).
struct T_RiZaehler {
    int32_t anz = 0;
    int32_t fehl = 0;
};

}  // namespace vt8
