#pragma once
// The link test: switches (se.lt) that make a running channel misbehave on
// purpose, so that the equipment at the other end shows how it copes. They
// live while the link-test window is open and are never saved.
#include "core/foundation/channel_records.h"

namespace vt8 {

struct Program;

enum LinkTestOption : int {
    kLtNoSequencing = 0,            // nothing numbered, no copies kept
    kLtNotSent = 1,                 // frames logged with status 21, never written
    kLtSequenceFromDefinition = 2,  // H1 bits 0..5 from the definition's Ueb and Tfk
    kLtNoAcknowledgements = 3,      // a central station sends no 513
    kLtAckBit = 4,                  // H1 bit 5 set in every long telegram
    kLtRefuseCyclic = 5,            // an outstation refuses the cyclic 512 (status 46)
    kLtDamagePollShorts = 6,        // short telegrams code 0 to a station sent damaged
    kLtNullFrame = 7,               // a polling outstation answers the interrogation with a null frame
    kLtDamageAll = 8,               // every frame sent damaged
};
constexpr int kLinkTestOptions = 12;

// All options of the channel off (the window closes).
void ClearLinkTest(T_SendVar& se);

// Damages c.se.te when an option asks for it: in mode 1 the last check bit is
// inverted (status 27), otherwise the checksum is one too high (status 28).
void DamageIfAsked(const Program& p, T_ComVar& c);

// The null frame a polling outstation answers with under kLtNullFrame, into
// c.se.te: one byte 0x00 in direct mode, else an interface telegram frame of
// seven zero bits; status 26.
void BuildNullFrame(const Program& p, T_ComVar& c);

}  // namespace vt8
