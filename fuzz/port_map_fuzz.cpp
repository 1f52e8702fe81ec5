// The ports file and the VANTOR8_PORTS variable, then the look-ups the
// dialogs make with what they set.
#include <cstdint>
#include <string>
#include <string_view>

#include "fuzz_support.h"
#include "platform/port_map.h"

using vt8::platform::kMaxPortNumber;
using vt8::platform::PortMap;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    vt8::fuzz::InputReader in(data, size);
    const bool environment = (in.byte() & 1) != 0;
    const std::string_view text = in.rest();
    PortMap map;
    map.apply(text, environment ? ',' : '\n', environment ? "VANTOR8_PORTS" : "ports");
    for (int n = -1; n <= kMaxPortNumber + 1; ++n) {
        const std::string device = map.device(n);
        map.number(device);
        map.displayText(n);
    }
    return 0;
}
