// The settings file, as read at start-up, and the recently used files kept in it.
#include <cstdint>
#include <string_view>

#include "core/foundation/settings_file.h"

using namespace vt8;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    T_Einst einst = BuiltInSettings(1);
    if (!ParseSettingsImage({reinterpret_cast<const char*>(data), size}, einst)) return 0;
    StoredRecentFiles(einst);
    SettingsImage(einst);
    return 0;
}
