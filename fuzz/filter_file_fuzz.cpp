// A filter file, loaded as the filter dialog does, then applied to entries.
#include <cstdint>
#include <string_view>

#include "core/foundation/record_defaults.h"
#include "core/log/filter.h"
#include "core/log/filter_file.h"
#include "fuzz_support.h"

using namespace vt8;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path = fuzz::WriteScratchFile("filter.flt", {reinterpret_cast<const char*>(data), size});
    T_Filter f{};
    SetDefaults(f);
    // Only a file that loads is applied.
    if (LoadFilterFile(path, f) != FilterFileResult::Ok) return 0;
    T_Telegramm te{};
    // Four entries, with lg 0, 5, 12 and 261 giving ek 1, 2, 1, 2, tnr 0, 20, 48, 1044 and stat
    // 261 cut to 5; each goes through the loaded filter.
    for (int lg : {0, 5, 12, 261}) {
        te.lg = static_cast<int16_t>(lg);
        te.ek = static_cast<uint8_t>(1 + lg % 4);
        te.stat = static_cast<uint8_t>(lg);
        te.tnr = static_cast<uint16_t>(lg * 4);
        FilterPasses(f, te, 1);
    }
    return 0;
}
