#pragma once
// The entry logged when a channel's port is opened (status 48) or closed
// (status 49): event kind 4, length 48, st = port number, ek = the channel's
// receive direction. Its payload, in the 32-bit view of the frame bytes:
//   0, 1   telegrams and errors of direction ek
//   2, 3   telegrams and errors of direction ek + 1
//   4      telegrams of direction ek + 2 (E2 for channel 1; 0 for channel 2)
//   5      channel function bp.fkt
//   6      protocol mode, 7 traffic type vka
//   8      bp.baud; in protocol modes 0 and 1 the bit rate of receiver 1
//   9, 10  protocol modes 0 and 1: bit rates of the sender and of receiver 2
//   11     errors of direction ek + 2 (0 for channel 2); entries written
//          before this word was used hold 0 here
#include <cstdint>

#include "core/foundation/app_records.h"
#include "core/foundation/channel_records.h"
#include "core/foundation/telegram_record.h"
#include "core/foundation/status_codes.h"

namespace vt8 {

constexpr int16_t kPortEventLength = 48;

// The whole entry for the channel's port, from the per-direction counters,
// the channel's parameters and the general parameters. Date, time and
// number are left to the log store.
void FillPortEventRecord(const T_RiZaehler (&zaehler)[4], const T_AllgPar& ap, const T_ComVar& channel,
                         bool opened, T_Telegramm& te);

struct PortEventInfo {
    bool details = false;   // the entry holds more than the counts (lg > 24)
    int32_t telegrams[3] = {};
    int32_t errors[3] = {};
    int32_t fkt = 0;
    int32_t prot = 0;
    int32_t vka = 0;
    int32_t baud[3] = {};   // [1], [2] only in protocol modes 0 and 1
};

// Reads the payload back. Words beyond the entry's length read as 0, so a
// damaged length never reaches outside the record.
PortEventInfo ReadPortEventRecord(const T_Telegramm& te);

}  // namespace vt8
