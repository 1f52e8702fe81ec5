/*
 * Builds the table from port numbers to devices and lets text sources override single entries. The
 * constructor fills the defaults, apply parses separated "N=/path" entries onto the same array,
 * and loadPortMap layers the data-directory file before the environment value, so on a clash the
 * environment wins. Entries are checked one by one: a bad entry is reported and skipped without
 * touching the rest, and a later good entry overwrites an earlier one with the same number.
 */
#include "platform/port_map.h"

#include <charconv>
#include <fstream>

#include "core/foundation/regular_file.h"

namespace vt8::platform {

namespace {

constexpr std::string_view kBlanks = " \t\r";

std::string_view trim(std::string_view s) {
    const auto first = s.find_first_not_of(kBlanks);
    if (first == std::string_view::npos) return {};
    // Both ends are found independently: " 3=/dev/x\r" gives "3=/dev/x".
    return s.substr(first, s.find_last_not_of(kBlanks) - first + 1);
}

// A comment starts with '#' at the start of an entry or after a blank, so
// that a '#' inside a path stays part of it.
std::string_view withoutComment(std::string_view s) {
    for (size_t i = 0; i < s.size(); ++i)
        if (s[i] == '#' && (i == 0 || s[i - 1] == ' ' || s[i - 1] == '\t')) return s.substr(0, i);
    return s;
}

struct Entry {
    int number = 0;
    std::string device;
    std::string problem;  // empty when the entry is good
};

Entry parseEntry(std::string_view text) {
    Entry e;
    const auto eq = text.find('=');
    if (eq == std::string_view::npos) {
        e.problem = "expected N=/dev/path";
        return e;
    }
    const std::string_view num = trim(text.substr(0, eq));
    const std::string_view path = trim(text.substr(eq + 1));
    // The parse must consume the whole number text, so "3x" and " 3" fail; "-1" parses but fails
    // the range check, and values too large for int fail through ec.
    const auto [end, ec] = std::from_chars(num.data(), num.data() + num.size(), e.number);
    if (num.empty() || ec != std::errc{} || end != num.data() + num.size() || e.number < 1 ||
        e.number > kMaxPortNumber) {
        e.problem = "port number must be 1.." + std::to_string(kMaxPortNumber);
        return e;
    }
    // Only a leading '/' is required; the path is not checked for existence here.
    if (path.empty() || path.front() != '/') {
        e.problem = "device must be an absolute path";
        return e;
    }
    for (const char c : path) {
        // Bytes 0x00..0x1F and DEL are refused; bytes from 0x80 up pass, since the unsigned cast
        // keeps them above 0x20.
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) {
            e.problem = "device path holds a control character";
            return e;
        }
    }
    e.device = std::string(path);
    return e;
}

// A ports file is a few lines; anything far larger is not one.
constexpr size_t kMaxFileBytes = 64 * 1024;

bool readSmallFile(const std::filesystem::path& file, std::string& text) {
    std::optional<std::string> bytes = ReadRegularFile(file.string(), kMaxFileBytes);
    if (!bytes) return false;
    text = std::move(*bytes);
    return true;
}

}  // namespace

PortMap::PortMap() {
    struct Range {
        int first;
        const char* prefix;
    };
    for (const Range r : {Range{1, "/dev/ttyS"}, Range{33, "/dev/ttyUSB"}, Range{65, "/dev/ttyACM"}})
        for (int i = 0; i < 32; ++i) devices_[r.first + i] = r.prefix + std::to_string(i);
}

std::string PortMap::device(int number) const {
    if (number < 1 || number > kMaxPortNumber) return {};
    return devices_[number];
}

int PortMap::number(std::string_view device) const {
    if (device.empty()) return 0;
    // Scans upward from 1, so with duplicate mappings the lowest number wins; index 0 is never
    // read.
    for (int n = 1; n <= kMaxPortNumber; ++n)
        if (devices_[n] == device) return n;
    return 0;
}

std::string PortMap::displayText(int number) const {
    const std::string text = "COM " + std::to_string(number);
    const std::string dev = device(number);
    return dev.empty() ? text : text + " (" + dev + ")";
}

std::vector<std::string> PortMap::apply(std::string_view text, char separator,
                                        std::string_view origin) {
    std::vector<std::string> problems;
    // Only newline-separated text is reported by line; any other separator is reported by entry.
    const char* unit = separator == '\n' ? ", line " : ", entry ";
    size_t place = 0;
    // The <= also reads the text after the last separator, or the whole text when there is none;
    // empty text or a trailing separator yields one empty item, which is skipped.
    for (size_t start = 0; start <= text.size();) {
        size_t cut = text.find(separator, start);
        if (cut == std::string_view::npos) cut = text.size();
        const std::string_view item = trim(withoutComment(text.substr(start, cut - start)));
        start = cut + 1;
        // Blank and comment-only items are counted as well, so the reported place matches the line
        // number in the file.
        ++place;
        if (item.empty()) continue;
        const Entry e = parseEntry(item);
        if (e.problem.empty())
            devices_[e.number] = e.device;
        else
            problems.push_back(std::string(origin) + unit + std::to_string(place) + " \"" +
                               std::string(item) + "\": " + e.problem);
    }
    return problems;
}

PortMap loadPortMap(const std::filesystem::path& dataDir, const char* environmentValue,
                    std::vector<std::string>& problems) {
    PortMap map;
    auto take = [&problems](std::vector<std::string> more) {
        problems.insert(problems.end(), more.begin(), more.end());
    };
    if (!dataDir.empty()) {
        const std::filesystem::path file = dataDir / kPortsFileName;
        std::error_code ec;
        // A missing file is not a problem, and an error from exists is treated as missing too.
        if (std::filesystem::exists(file, ec)) {
            std::string text;
            if (readSmallFile(file, text))
                take(map.apply(text, '\n', file.string()));
            else
                problems.push_back(file.string() + ": cannot be read or is larger than " +
                                   std::to_string(kMaxFileBytes) + " bytes");
        }
    }
    // Applied after the file so that its entries take precedence; an empty string adds nothing.
    if (environmentValue != nullptr)
        take(map.apply(environmentValue, ',', kPortsEnvironmentVariable));
    return map;
}

}  // namespace vt8::platform
