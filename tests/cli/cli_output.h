#pragma once
// Reading what vantor8-cli printed: lines, and numbers in JSON lines.
#include <cstdlib>
#include <string>
#include <vector>

namespace vt8::test {

inline std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t at = 0;
    for (size_t nl; (nl = text.find('\n', at)) != std::string::npos; at = nl + 1)
        lines.push_back(text.substr(at, nl - at));
    return lines;
}

// The number after "key": in a JSON line; -1 when absent.
inline long JsonNumber(const std::string& line, const std::string& key) {
    const std::string k = "\"" + key + "\":";
    const size_t at = line.find(k);
    return at == std::string::npos ? -1 : std::strtol(line.c_str() + at + k.size(), nullptr, 10);
}

}  // namespace vt8::test
