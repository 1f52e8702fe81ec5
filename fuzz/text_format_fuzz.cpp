// Catalogue texts used as formats: the user may edit the catalogue, so any
// format meets any arguments.
//
// Input: the format up to the first 0 byte, then arguments, each a kind byte
// (integer, floating, text) and its value; integers and floats take 8 bytes,
// a text runs to the next 0 byte.
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "core/foundation/text_format.h"
#include "fuzz_support.h"

using namespace vt8;

namespace {

uint64_t Bits64(fuzz::InputReader& in) {
    uint64_t v = 0;
    const std::string_view b = in.bytes(8);
    std::memcpy(&v, b.data(), b.size());
    return v;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::InputReader in(data, size);
    const std::string_view format = in.untilZero();
    std::vector<FormatArg> args;
    while (!in.empty() && args.size() < 16) {
        switch (in.byte() % 3) {
            case 0: args.emplace_back(static_cast<int64_t>(Bits64(in))); break;
            case 1: {
                double d = 0;
                const uint64_t bits = Bits64(in);
                std::memcpy(&d, &bits, sizeof d);
                args.emplace_back(d);
                break;
            }
            default: args.emplace_back(std::string(in.untilZero())); break;
        }
    }
    FormatText(format, args, kEnglishSeparators);
    FormatText(format, args, kGermanSeparators);
    FormatArgKinds(format);
    return 0;
}
