// The find's matching of a line: any pattern a user can type (plain text or
// a regular expression, with or without case) against any lines, of any
// length and any bytes. A block of lines tried at once must give the same
// first line as trying them one by one, and nothing may take time beyond
// the linear or crash.
//
// Input: an options byte (bit 0: regular expression, bit 1: match case), the
// pattern up to the first zero byte, then the lines, split at '\n'.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/app/log_search_match.h"

using namespace vt8;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const MatchOptions options{.regex = (data[0] & 1) != 0, .matchCase = (data[0] & 2) != 0};
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    const size_t zero = rest.find('\0');
    if (zero == std::string_view::npos) return 0;
    LineMatcher m;
    if (!MakeLineMatcher(m, std::string(rest.substr(0, zero)), options)) return 0;
    // The lines as the find puts them into a block.
    std::string block;
    size_t first = std::string::npos;
    for (std::string_view lines = rest.substr(zero + 1); !lines.empty();) {
        const size_t end = std::min(lines.find('\n'), lines.size());
        const size_t start = block.size();
        block.append(lines.substr(0, end));
        BoundLine(block, start);
        if (first == std::string::npos && LineMatches(m, std::string_view(block).substr(start))) first = start;
        block += '\n';
        lines.remove_prefix(std::min(end + 1, lines.size()));
    }
    if (FirstMatchingLine(m, block) != first) std::abort();
    return 0;
}
