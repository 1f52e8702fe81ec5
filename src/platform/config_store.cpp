/*
 * Reads and rewrites a small key file that holds a DataDirectory= line. ReadLines loads the file
 * under a 64 KiB cap and splits it into lines with trailing carriage returns removed.
 * ReadDataDirectory takes the first non-empty value, and WriteDataDirectory edits those lines in
 * place and hands the whole text to ReplaceFileContents.
 */
#include "platform/config_store.h"

#include <filesystem>
#include <fstream>
#include <sstream>
#include <system_error>
#include <vector>

#include "core/foundation/output_file.h"
#include "core/foundation/regular_file.h"

namespace vt8::platform {

namespace {

constexpr std::string_view kKey = "DataDirectory=";
constexpr std::string_view kGroup = "[General]";
// A key file is a few lines; anything larger is not ours.
constexpr size_t kMaxFileSize = 64 * 1024;

// The file's lines, or nothing when it cannot be read or is implausibly large.
std::optional<std::vector<std::string>> ReadLines(const std::string& path) {
    const std::optional<std::string> text = ReadRegularFile(path, kMaxFileSize);
    if (!text) return std::nullopt;
    std::vector<std::string> lines;
    std::istringstream stream(*text);
    for (std::string line; std::getline(stream, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

}  // namespace

ConfigStore::ConfigStore(std::string path) : path_(std::move(path)) {}

std::optional<std::string> ConfigStore::ReadDataDirectory() {
    const auto lines = ReadLines(path_);
    if (!lines) return std::nullopt;
    for (const std::string& line : *lines) {
        // A bare "DataDirectory=" is passed over, so an empty value reads as none;
        // "DataDirectory=/srv/vt8" gives "/srv/vt8".
        if (line.starts_with(kKey) && line.size() > kKey.size()) return line.substr(kKey.size());
    }
    return std::nullopt;
}

bool ConfigStore::WriteDataDirectory(const std::string& dataDir) {
    // A line break would end the value early and forge the next line.
    if (path_.empty() || dataDir.find_first_of("\r\n") != std::string::npos) return false;
    std::error_code ec;
    const std::filesystem::path folder = std::filesystem::path(path_).parent_path();
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);

    std::vector<std::string> lines;
    // Only an existing file is read back; one that exists but cannot be read within the cap is
    // left alone rather than overwritten with a single line.
    if (std::error_code missing; std::filesystem::exists(path_, missing)) {
        auto existing = ReadLines(path_);
        if (!existing) return false;  // not a file we may rewrite
        lines = std::move(*existing);
    }
    const std::string entry = std::string(kKey) + dataDir;
    bool replaced = false;
    for (std::string& line : lines) {
        // The first DataDirectory line takes the new value and any later one becomes an empty
        // line, so the file ends with a single entry.
        if (line.starts_with(kKey)) {
            line = replaced ? std::string() : entry;
            replaced = true;
        }
    }
    if (!replaced) {
        // A new or empty file gets the group header first, giving
        // "[General]\nDataDirectory=/srv/vt8\n".
        if (lines.empty()) lines.emplace_back(kGroup);
        lines.push_back(entry);
    }
    std::string text;
    for (const std::string& line : lines) text += line + "\n";
    return ReplaceFileContents(path_, text);
}

bool ConfigStore::ReplaceFile(const std::string& path, std::string_view bytes) {
    return ReplaceFileContents(path, bytes);
}

}  // namespace vt8::platform
