// Text files and short strings from disk: byte-order marks, UTF-8, UTF-16
// and Windows-1252, and the UTF-8 walking that every view of them relies on;
// and any bytes as a name or a message shows them.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/foundation/shown_text.h"
#include "core/foundation/text_encoding.h"

using namespace vt8;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const std::string text = DecodeText(bytes);
    // What comes out is valid UTF-8: it survives the way back to the code page.
    size_t pos = 0;
    char32_t cp = 0;
    while (pos < text.size()) {
        if (!NextCodePoint(text, pos, cp)) std::abort();
    }
    Utf8ToAnsi(text);
    Utf8Offset(text, Utf8Length(text) / 2);
    // Shown, no control byte is left (in a message, but its line breaks),
    // and a name keeps to its length.
    const std::string name = ShownName(bytes, 40);
    const std::string message = ShownMessage(bytes, 20);
    for (const std::string* s : {&name, &message})
        for (const char c : *s) {
            const auto u = static_cast<unsigned char>(c);
            if ((u < 0x20 || u == 0x7F) && !(s == &message && (c == '\n' || c == '\r'))) std::abort();
        }
    if (name.size() > 40 * 4) std::abort();
    // A short string field of the record sizes in use.
    for (size_t capacity : {size_t{1}, size_t{21}, size_t{256}})
        if (size >= capacity) ShortStringToUtf8(data, capacity);
    return 0;
}
