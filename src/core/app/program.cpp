/*
 * Builds the program's default state. It maps channel, selector and counter numbers to its two
 * channels and four counters, giving null for any number out of range.
 */
#include "core/app/program.h"

#include "core/foundation/record_defaults.h"
#include "core/send/send_defaults.h"

namespace vt8 {

namespace {

std::string Unchanged(std::string_view text) { return std::string(text); }

}  // namespace

Program::Program() {
    SetDefaults(av);
    SetDefaults(ap);
    SetDefaults(com1.bp);
    // Channel 1 receives as 1 and sends as 2; CopyChannel1To2 gives channel 2 the numbers 3 and 4.
    com1.em.enr = 1;
    com1.se.snr = 2;
    CopyChannel1To2(com1, com2);
    // Without a catalogue yet the names stay empty; start-up builds the
    // definitions again once the catalogue is loaded.
    SetSendDefaults(seTe, seLi, av.TxtList, Unchanged);
}

T_PComVar Program::Channel(int n) {
    switch (n) {
        case 1: return &com1;
        case 2: return &com2;
        default: return nullptr;
    }
}

T_PComVar Program::ChannelBySelector(int sel) {
    switch (sel) {
        case 1:
        case 2: return &com1;
        case 3:
        case 4: return &com2;
        default: return nullptr;
    }
}

T_RiZaehler* Program::Counter(int ek) {
    return ek >= 1 && ek <= 4 ? &zaehler[ek - 1] : nullptr;
}

void CopyChannel1To2(const T_ComVar& c1, T_ComVar& c2) {
    // The port pointer is saved across the whole-struct copy, so channel 2 keeps its own port.
    PortIo* const port = c2.pCp;
    c2 = c1;
    c2.pCp = port;
    c2.em.enr = 3;
    c2.se.snr = 4;
    c2.bp.st.a[0] = 2;
}

}  // namespace vt8
