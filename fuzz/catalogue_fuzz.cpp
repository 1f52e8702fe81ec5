// A catalogue file, read as at start-up and after a language change, and the
// texts the program takes from it right away.
#include <cstdint>
#include <string_view>

#include "core/foundation/catalogue.h"

using namespace vt8;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    TextList texts;
    ParseCatalogue({reinterpret_cast<const char*>(data), size}, "Vt8Text.usa", texts);
    SpecialTexts(texts, "/opt/vantor8/");
    for (int n : {25, 27, 1163, 1172}) {
        TextInt(texts, n, 0);
        CommaText(Txt(texts, n));
    }
    return 0;
}
