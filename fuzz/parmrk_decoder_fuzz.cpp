// Received data marked by the tty in PARMRK mode, cut into reads anywhere.
// Input: bytes; each 0xFE byte ends a read (and is itself data).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "platform/parmrk_decoder.h"

using vt8::platform::ParmrkDecoder;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ParmrkDecoder separate;
    ParmrkDecoder inPlace;
    size_t start = 0;
    while (start < size) {
        size_t end = start;
        while (end < size && data[end] != 0xFE) ++end;
        if (end < size) ++end;
        const size_t n = end - start;
        // Exactly n bytes, so that the sanitizer sees any write beyond them.
        std::vector<uint8_t> out(n);
        std::vector<uint8_t> buffer(data + start, data + end);
        const auto a = separate.decode(data + start, n, out.data());
        const auto b = inPlace.decode(buffer.data(), n, buffer.data());
        if (a.count > n || a.count != b.count || a.byteError != b.byteError || a.lineBreak != b.lineBreak ||
            std::memcmp(out.data(), buffer.data(), a.count) != 0)
            std::abort();
        start = end;
    }
    return 0;
}
