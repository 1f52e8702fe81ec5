#pragma once
// Turning send definitions and the emulator's command codes into the frame a
// channel sends (c.se.te): station byte, header bytes with the sequence field,
// data bytes, and the changes a definition undergoes with every transmission
// (shifting, time and counter values).
#include <cstdint>

#include "core/foundation/app_records.h"
#include "core/foundation/channel_records.h"
#include "core/send/send_records.h"

namespace vt8 {

struct Program;

// Bytes B1..B9 of a row or definition that the encoder may change in place.
// T = 18: B1 walks one bit along, carrying into the telegram number.
// Other types: the data field of the length class is rotated by one bit.
// mode: 1 left, 2 right, anything else no change.
void ShiftData(T_SeObj& o, int mode);

// Time of day (option 12, types 5, 6, 13, 17, 31, 32, 61), local date and
// time (types 33, 62) and counters (option 11, types 15, 16) written into
// B1..B9 before the telegram is built.
void InsertTimeAndCounters(Program& p, T_SeObj& o);

// A data kind whose sequence number the link procedure keeps: org and spon,
// and abg. when the general parameters say so.
bool IsSequencedKind(const T_AllgPar& ap, int da);

// Bits 0..5 of H1 for a long telegram of definition d on channel c. For an
// outstation this takes (and counts on) the station's next sequence number.
uint8_t SequenceField(Program& p, T_ComVar& c, const T_SeDef& d);

// Builds a long telegram into te from obj: station byte (when the sender's
// direction carries one), H1, H2, H3, the data bytes of the length class
// (the last one masked), odd parity for type 18, then the finished frame.
void BuildLongTelegram(const Program& p, const T_ComVar& c, uint8_t stationByte, uint8_t h1,
                       const T_SeObj& obj, T_Telegramm& te);

// Encodes definition d into c.se.te; payload is the telegram definition that
// carries the free payload of types 77..79 (nullptr for a list row). Shifting
// and counters change d.obj. False when nothing could be built (a free-payload
// type without a payload).
bool EncodeDefinition(Program& p, T_ComVar& c, T_SeDef& d, const T_SeTe* payload);

// The emulator's long telegrams from a 32-bit code: telegram number bits
// 16..25, length class bits 28..30, B1 bits 0..7, B2 bits 8..15, data kind
// org, station index 0 (the last accepted station for a polling central
// station), station flag 0. Built into c.se.te.
void EncodeCommand(Program& p, T_ComVar& c, uint32_t code);

// A definition's station index made safe: one outside 0..count becomes 0
// (in the definition too, so that it stays put).
int NormaliseStationIndex(T_SeDef& d, const T_StatNr& st);

}  // namespace vt8
