// What a station answers the programming device: echoes, reply lines and
// blocks, in any order and with any gaps, read through channel 1's port and
// the receive ring by every exchange the device makes.
//
// Input: a flag byte (bit 0: test mode), then a script (see RunScript).
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

#include "core/app/program.h"
#include "core/progdevice/prog_device.h"
#include "core/progdevice/prog_line.h"
#include "core/progdevice/prog_memory.h"
#include "fuzz_support.h"

using namespace vt8;

namespace {

void RunExchange(Program& p, ProgDevice& d, fuzz::InputReader& in, uint8_t c) {
    switch (c & 7) {
        case 0: EchoedCommand(p, d, "X"); break;
        case 1: ReplyLine(p, d); break;
        case 2: Connect(p, d); break;
        case 3: StationCommand(p, d, (c & 8) ? 4 : 3); break;
        case 4: {
            const uint16_t start = in.word();
            const uint16_t length = in.word();
            const auto before = d.image.header.length;
            // A read replaces the image only when it succeeds, and then with
            // no more than was asked for; a failed one leaves it as it was.
            if (ReadImage(p, d, start, length) ? d.image.header.length > length : d.image.header.length != before)
                std::abort();
            break;
        }
        case 5: {
            d.image.header.start = in.word();
            d.image.header.length = in.word() % (kFwpBufferSize + 1);
            WriteMemory(p, d);
            break;
        }
        case 6: ProgramStation(p, d); break;
        default: ClearRing(d.ring); break;
    }
}

// Each step: a control byte c, by its top two bits
//   00  the station sends a block of (c & 63) + 1 bytes
//   01  it is silent for (c & 63) * 4 + 1 reads
//   10  a block of (c & 63) + 1 bytes reaches the ring straight from the
//       receive path, as in the window
//   11  the device makes exchange c & 7 (see RunExchange) with what the
//       station has sent so far
void RunScript(fuzz::InputReader& in, Program& p, ProgDevice& d, fuzz::ScriptedPort& port) {
    while (!in.empty()) {
        const uint8_t c = in.byte();
        const int kind = c >> 6;
        if (kind == 0) {
            const std::string_view block = in.bytes((c & 63) + 1u);
            port.push({block.begin(), block.end()}, 0);
        } else if (kind == 1) {
            for (int i = 0; i < (c & 63) * 4 + 1; ++i) port.push({}, 0);
        } else if (kind == 2) {
            const std::string_view block = in.bytes((c & 63) + 1u);
            ProgReceive(d, reinterpret_cast<const uint8_t*>(block.data()), block.size());
        } else {
            RunExchange(p, d, in, c);
        }
        if (d.ring.read >= kRingSize || d.ring.write >= kRingSize) std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader in(data, size);
    fuzz::QuietHost host;
    // Short against the shortest time-out, and time-outs end in few rounds.
    host.readStep = 5;
    fuzz::ScriptedPort port;
    auto p = std::make_unique<Program>();
    p->host = &host;
    p->av.TxtList.resize(1300);
    p->av.test = (in.byte() & 1) != 0;
    p->com1.pCp = &port;
    std::string error;
    port.open(1, kProgCommandLine, error);
    ProgDevice d;
    d.pollsPort = true;
    RunScript(in, *p, d, port);
    return 0;
}
