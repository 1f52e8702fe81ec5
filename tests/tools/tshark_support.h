#pragma once
// The real tshark reading our captures: finding it, a Wireshark user of the
// test's own, and what the dissector says of each frame set beside what the
// program's JSON export says of the same entry.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "cli/cli_output.h"

namespace vt8::test {

inline std::string FindTshark() {
    const char* path = std::getenv("PATH");
    std::stringstream dirs(path ? path : "/usr/bin:/bin");
    for (std::string dir; std::getline(dirs, dir, ':');) {
        const std::string candidate = (dir.empty() ? "." : dir) + "/tshark";
        if (::access(candidate.c_str(), X_OK) == 0) return candidate;
    }
    return {};
}

inline std::vector<std::string> Split(const std::string& line, char sep) {
    std::vector<std::string> parts;
    std::stringstream in(line);
    for (std::string part; std::getline(in, part, sep);) parts.push_back(part);
    if (!line.empty() && line.back() == sep) parts.emplace_back();
    return parts;
}

// The string after "key":"; escapes are not undone (the values read here have none).
inline std::string JsonText(const std::string& line, const std::string& key) {
    const std::string k = "\"" + key + "\":\"";
    const size_t at = line.find(k);
    if (at == std::string::npos) return {};
    const size_t from = at + k.size();
    return line.substr(from, line.find('"', from) - from);
}

// The type code in a telegram's heading line: the word after its status.
inline std::string HeadingType(const std::string& line) {
    const std::string status = JsonText(line, "status");
    const size_t lines = line.find("\"lines\":[\"");
    if (lines == std::string::npos) return {};
    const size_t at = line.find("  " + status + "  ", lines);
    if (at == std::string::npos) return {};
    const size_t word = line.find_first_not_of(' ', at + status.size() + 4);
    return word == std::string::npos ? std::string() : line.substr(word, 4);
}

// Entries a capture holds: frames with bytes (outside a frame, telegram,
// interface frame, impulses).
inline bool IsFrameEntry(const std::string& line) {
    const long kind = JsonNumber(line, "kind");
    return JsonNumber(line, "lg") > 0 && (kind == 0 || kind == 3 || kind == 5 || kind == 6);
}

// The frame entries of a JSON export, in order.
inline std::vector<std::string> FrameEntries(const std::string& json) {
    std::vector<std::string> entries;
    for (const std::string& line : Lines(json))
        if (IsFrameEntry(line)) entries.push_back(line);
    return entries;
}

struct Dissected {
    std::string direction, station, type, status;
};

// tshark's arguments that print what Dissected holds, one line a frame.
inline std::vector<std::string> DissectedFields() {
    return {"-T", "fields", "-E", "separator=/t", "-e", "vantor8.direction", "-e", "vantor8.station",
            "-e", "vantor8.type", "-e", "vantor8.status"};
}

inline std::vector<Dissected> ParseDissected(const std::string& out) {
    std::vector<Dissected> frames;
    for (const std::string& line : Lines(out)) {
        std::vector<std::string> f = Split(line, '\t');
        f.resize(4);
        frames.push_back({f[0], f[1], f[2], f[3]});
    }
    return frames;
}

enum class CaptureMode { Direct, Interface };

// Each dissected frame against the export's entry at its place; the number
// of received telegrams whose type was compared.
inline int ExpectFramesReadAsJson(const std::vector<Dissected>& frames, const std::vector<std::string>& entries,
                                  CaptureMode mode) {
    int typesCompared = 0;
    for (size_t i = 0; i < frames.size() && i < entries.size(); ++i) {
        const std::string& e = entries[i];
        const Dissected& d = frames[i];
        SCOPED_TRACE(e);
        EXPECT_EQ(d.status, std::to_string(JsonNumber(e, "stat")));
        const bool telegram = JsonNumber(e, "kind") == 3;
        EXPECT_EQ(d.station, telegram ? std::to_string(JsonNumber(e, "station")) : std::string());
        // In direct mode the capture tells sent from received, not the channel.
        const std::string dir = JsonText(e, "dir_name");
        EXPECT_EQ(d.direction, mode == CaptureMode::Interface ? dir : dir.substr(0, 1));
        // A sent telegram is named by its send definition, a received one
        // by its header; only the header is in the capture.
        if (telegram && dir[0] == 'E') {
            EXPECT_EQ(d.type, HeadingType(e));
            ++typesCompared;
        }
    }
    return typesCompared;
}

}  // namespace vt8::test
