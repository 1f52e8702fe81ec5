/*
 * Reads a settings file into words for the command-line parser. The file must pass the
 * regular-file check and be at most 64 KB. Each line loses its comment and outer blanks, and is
 * then split at its first '='. The name must be lowercase letters, digits and dashes. It becomes
 * the word --name=value, or --name alone, stored with its 1-based line number, so that the
 * command's own option rules judge the value later. Reading stops at the first bad line, with an
 * error naming the file and the line.
 */
#include "cli/config_file.h"

#include <sstream>

#include "cli/options.h"
#include "core/foundation/regular_file.h"
#include "core/foundation/shown_text.h"

namespace vt8::cli {

namespace {

constexpr size_t kMaxConfigBytes = 64 * 1024;

// Strips spaces, tabs and carriage returns (those of CRLF files) at both ends; a line of blanks
// only becomes empty.
std::string Trimmed(const std::string& s) {
    const size_t first = s.find_first_not_of(" \t\r");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t\r") - first + 1);
}

// A leading dash is refused, so "--baud = 9600" in the file is an error rather than the word
// ----baud=9600.
bool IsName(const std::string& name) {
    if (name.empty() || name.front() == '-') return false;
    for (const char c : name)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-')) return false;
    return true;
}

}  // namespace

bool ReadConfigFile(const std::string& file, std::vector<ConfigSetting>& settings, std::string& error) {
    if (const std::string problem = RegularFileProblem(file); !problem.empty()) {
        error = file + ": " + problem;
        return false;
    }
    const auto bytes = ReadRegularFile(file, kMaxConfigBytes);
    if (!bytes) {
        error = file + ": cannot be read (or larger than 64 KB)";
        return false;
    }
    std::istringstream in(*bytes);
    int number = 0;
    for (std::string line; std::getline(in, line);) {
        ++number;
        // A '#' starts a comment only at the line's start or after a space or tab, so "name = x
        // #1" becomes "name = x" while "name = x#1" keeps x#1 as its value.
        for (size_t hash = line.find('#'); hash != std::string::npos; hash = line.find('#', hash + 1)) {
            if (hash == 0 || line[hash - 1] == ' ' || line[hash - 1] == '\t') {
                line.resize(hash);
                break;
            }
        }
        line = Trimmed(line);
        if (line.empty()) continue;
        // Without '=', eq is npos and the whole line is the name, so "daily" gives "--daily" while
        // "baud = 9600" gives "--baud=9600".
        const size_t eq = line.find('=');
        const std::string name = Trimmed(line.substr(0, eq));
        if (!IsName(name)) {
            error = file + ":" + std::to_string(number) + ": '" + ShownName(line, 60) +
                    "' is no setting (name = value)";
            return false;
        }
        std::string word = "--" + name;
        if (eq != std::string::npos) word += "=" + Trimmed(line.substr(eq + 1));
        settings.push_back({number, word});
    }
    return true;
}

}  // namespace vt8::cli
