// An FWP file as the programming device opens it: read whole and in part,
// written back, dumped and described, and compared with a station whose
// memory holds the same image, changed or not.
//
// Input: a flag byte (bit 0: the station's copy changed, bits 1..2: how the
// station fails), the offset and count of a partial read (two bytes each,
// low first), then the file's bytes.
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "core/app/program.h"
#include "core/progdevice/fwp_image.h"
#include "core/progdevice/prog_commands.h"
#include "core/progdevice/prog_device.h"
#include "fuzz_support.h"

using namespace vt8;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader in(data, size);
    const uint8_t flags = in.byte();
    const size_t offset = in.word();
    const size_t count = in.word();
    const std::string path = fuzz::WriteScratchFile("image.fwp", in.rest());

    FwpImage part;
    ReadFwpFile(path, part, offset, count);
    FwpImage image;
    if (ReadFwpFile(path, image) != FwpError::None) return 0;
    // What we write of an image we read must read back the same.
    FwpImage again;
    if (ParseFwpFile(FwpFileBytes(image), again) != FwpError::None || again.header.start != image.header.start ||
        again.header.length != image.header.length || again.header.sum != image.header.sum ||
        std::memcmp(again.data.data(), image.data.data(), image.header.length) != 0) {
        std::abort();
    }

    fuzz::QuietHost host;
    host.readStep = 1;
    auto p = std::make_unique<Program>();
    p->host = &host;
    p->av.TxtList.resize(1300);
    StationSim sim;
    std::string error;
    if (!LoadSimMemory(sim, path, error)) std::abort();
    if (flags & 1) {
        for (uint32_t a = image.header.start; a < uint32_t{image.header.start} + image.header.length; a += 7) {
            sim.memory[a] ^= 0x5A;
        }
    }
    sim.fault = static_cast<SimFault>(flags >> 1 & 3);
    fuzz::StationPort port(sim, host);
    p->com1.pCp = &port;
    ProgDevice d;
    d.pollsPort = true;
    d.image = image;
    ImageDump(d.image);
    ImageDescription(p->av.TxtList, d.image);
    CompareCommand(*p, d, path);
    return 0;
}
