// The polling central station: it scans its stations, interrogates the lists
// of one station per cycle, and sends a general interrogation every
// bp.zykchk ms; due definitions go out in between.
#include "core/app/program.h"
#include "core/foundation/conversions.h"
#include "core/foundation/time_base.h"
#include "core/link/emulator.h"
#include "core/link/send_engine.h"

namespace vt8 {

namespace {

// Polling states (se.pstat).
constexpr int32_t kStart = 0;
// PollingStep moves through these values in order, then returns from kIdle to kInterrogated every
// cycle.
constexpr int32_t kInterrogated = 1;  // waiting for answers to the general interrogation
constexpr int32_t kScanning = 2;
constexpr int32_t kListQuery = 3;
constexpr int32_t kListAnswer = 4;
constexpr int32_t kIdle = 5;

constexpr int kCodeInterrogation = 0;
constexpr int kCodeScan = 1;
constexpr int kBroadcast = 0;

uint32_t CycleTicks(const Program& p, const T_ComVar& c) {
    // bp.zykchk is in milliseconds, so it is converted to seconds before TicksFor.
    return TicksFor(c.bp.zykchk / 1000.0, p.av.msjetick);
}

void Scan(Program& p, T_ComVar& c, int station) {
    SendShortTelegram(p, c, station, kCodeScan);
    c.se.pstat = kScanning;
    // The scan answer is awaited until u2; an answer sets scnant and ends the wait early.
    c.se.u2 = p.av.Tick + c.se.scnwt;
}

}  // namespace

void PollingStep(Program& p, T_ComVar& c) {
    T_SendVar& se = c.se;
    const uint32_t tick = p.av.Tick;
    const int count = StationCount(c.bp.st);
    switch (se.pstat) {
        case kStart:
            // The first general interrogation falls due one cycle after start; until then u2
            // decides when kInterrogated moves on.
            se.u3 = tick + CycleTicks(p, c);
            se.pstat = kInterrogated;
            break;
        case kInterrogated:
            if (TickReached(tick, se.u2)) {
                se.pstat = kListQuery;
            } else if (se.chkant < 0) {
                // Something came damaged: every station is asked.
                se.scnanz = count;
                se.scni = 0;
                Scan(p, c, c.bp.st.a[0]);
            } else if (se.chkant > 0) {
                const int station = se.chkant;
                se.chkant = 0;
                se.scnanz = 1;
                Scan(p, c, station);
            }
            break;
        case kScanning:
            if (se.scnant != 0 || TickReached(tick, se.u2)) {
                se.scnant = 0;
                // Scanning stops when the requested count is used up or the station list ends,
                // e.g. scnanz 1 stops after one scan.
                if (--se.scnanz <= 0 || se.scni + 1 >= count) {
                    se.pstat = kListQuery;
                } else {
                    ++se.scni;
                    Scan(p, c, c.bp.st.a[se.scni]);
                }
            }
            break;
        case kListQuery:
            if (c.bp.listnr > 0) {
                // listi is brought back into range, because the station count may have shrunk
                // since the last query.
                if (se.listi < 0 || se.listi >= count) se.listi = 0;
                // One station's lists are queried per cycle, round-robin; the short code is listnr
                // + 1.
                SendShortTelegram(p, c, c.bp.st.a[se.listi], c.bp.listnr + 1);
                if (++se.listi >= count) se.listi = 0;
                se.pstat = kListAnswer;
                se.u2 = tick + se.scnwt;
            } else {
                se.pstat = kIdle;
            }
            break;
        case kListAnswer:
            if (TickReached(tick, se.u2)) se.pstat = kIdle;
            break;
        case kIdle:
            // Due definitions take precedence over the next interrogation.
            if (SendDueDefinition(p, c)) break;
            // With zykchk 0, no general interrogation is ever sent.
            if (TickReached(tick, se.u3) && c.bp.zykchk > 0) {
                se.chkant = 0;
                SendShortTelegram(p, c, kBroadcast, kCodeInterrogation);
                se.u3 = tick + CycleTicks(p, c);
                se.pstat = kInterrogated;
                se.u2 = tick + se.chkwt;
            }
            break;
        default:
            // An unknown state restarts the cycle.
            se.pstat = kStart;
            break;
    }
}

}  // namespace vt8
