// The received byte stream of both channels, in every protocol mode, with the
// channel parameters a send definition file or log header may bring.
//
// Input: mode, then per channel stvh[4], Hamming index of the three line
// interface groups, a flag byte and up to 15 stations; then a script of
// blocks (see RunScript).
#include <cstdint>
#include <memory>

#include "core/app/program.h"
#include "core/link/channel.h"
#include "core/link/port_events.h"
#include "fuzz_support.h"

using namespace vt8;

namespace {

void Configure(fuzz::InputReader& in, T_BetriebsPar& bp) {
    // Mostly 0 or 1 as the dialog stores them, but a file may hold any value.
    for (int32_t& v : bp.stvh) {
        const uint8_t b = in.byte();
        v = b < 0xF0 ? b & 1 : b;
    }
    for (auto& group : bp.pdm) group[2] = static_cast<int8_t>(in.byte());
    const uint8_t flags = in.byte();
    bp.fkt = flags & 3;
    bp.spik = (flags >> 2) & 1;
    bp.baud = (flags & 0x08) ? 1200 : 9600;
    bp.st.anz = in.byte() & 0x1F;  // beyond the 15 the list holds, too
    for (int i = 0; i < 15; ++i) bp.st.a[i] = in.byte();
}

// Each step: a control byte c, by its top two bits
//   00  a block of (c & 63) + 1 bytes
//   01  the same with the line errors of the next byte
//   10  (c & 63) * 20 ms pass and the tick runs
//   11  a line error without bytes (a break)
// The low bit of the byte after the block picks the channel.
void RunScript(fuzz::InputReader& in, Program& p, fuzz::QuietHost& host, fuzz::ScriptedPort& port1,
               fuzz::ScriptedPort& port2) {
    while (!in.empty()) {
        const uint8_t c = in.byte();
        const int kind = c >> 6;
        if (kind == 2) {
            host.ms += (c & 63) * 20u;
            ChannelTick(p, p.com1);
            ChannelTick(p, p.com2);
            continue;
        }
        uint8_t errors = 0;
        std::string_view block;
        if (kind == 3) {
            errors = in.byte();
        } else {
            if (kind == 1) errors = in.byte();
            block = in.bytes((c & 63) + 1u);
        }
        const bool second = (in.byte() & 1) != 0;
        T_ComVar& channel = second ? p.com2 : p.com1;
        fuzz::ScriptedPort& port = second ? port2 : port1;
        port.push({block.begin(), block.end()}, errors);
        OnReceivedData(p, channel);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader in(data, size);
    fuzz::QuietHost host;
    host.readStep = 1;  // the sender's short busy waits watch the counter
    fuzz::ScriptedPort port1;
    fuzz::ScriptedPort port2;
    auto p = std::make_unique<Program>();
    p->host = &host;
    p->av.TxtList.resize(1300);
    p->com1.pCp = &port1;
    p->com2.pCp = &port2;

    const uint8_t mode = in.byte();
    p->ap.prot = mode % 3;
    p->ap.vka = (mode >> 2) & 1;
    p->av.test = (mode >> 3) & 1;
    Configure(in, p->com1.bp);
    Configure(in, p->com2.bp);
    p->com1.bp.cnr = 1;
    p->com2.bp.cnr = 2;
    if (!OpenAllChannels(*p)) return 0;
    RunScript(in, *p, host, port1, port2);
    // Whatever is left half-received is closed by its deadline.
    host.ms += 100000;
    ChannelTick(*p, p->com1);
    ChannelTick(*p, p->com2);
    CloseAllChannels(*p);
    return 0;
}
