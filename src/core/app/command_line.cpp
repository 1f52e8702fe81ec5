/*
 * Turns the start words into a CommandLine. Each non-empty word is tried, in this order, as a
 * switch, as a file by its extension, then as the offline or online word; a word that matches none
 * of these is ignored. A later file of the same kind replaces an earlier one, so the last existing
 * file of each kind wins. A later offline or online word likewise overrides an earlier one.
 */
#include "core/app/command_line.h"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <system_error>

namespace vt8 {

namespace {

namespace fs = std::filesystem;

constexpr int kTextOffline = 673;
constexpr int kTextOnline = 674;

// The sizes are compared first, so std::equal never reads past the end of b. Bytes go through
// unsigned char so that values above 127 are valid arguments to tolower.
bool SameIgnoringCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// A switch is '-' or '/' followed by the name, case ignored: "/T2" and "-t2" both match, while a
// lone "-" does not.
bool IsSwitch(const std::string& word, std::string_view name) {
    return word.size() > 1 && (word[0] == '-' || word[0] == '/') &&
           SameIgnoringCase(std::string_view(word).substr(1), name);
}

// When no absolute path can be formed, the word is kept as it was given.
std::string Absolute(const std::string& file) {
    std::error_code ec;
    const fs::path abs = fs::absolute(file, ec);
    return ec ? file : abs.lexically_normal().string();
}

}  // namespace

bool HasExtension(const TextList& txt, const std::string& file, int text) {
    const std::string ext = fs::path(file).extension().string();
    // A name without any extension never counts as a file of any kind.
    return !ext.empty() && SameIgnoringCase(ext, Txt(txt, text));
}

CommandLine ParseCommandLine(const TextList& txt, const std::vector<std::string>& words) {
    CommandLine cl;
    for (const std::string& word : words) {
        if (word.empty()) continue;
        if (IsSwitch(word, "test")) {
            cl.test = true;
            continue;
        }
        if (IsSwitch(word, "t2")) {
            cl.t2 = true;
            continue;
        }
        if (IsSwitch(word, "t1")) continue;  // accepted, without effect

        std::string* target = nullptr;
        if (HasExtension(txt, word, kTextLogExt)) target = &cl.logFile;
        else if (HasExtension(txt, word, kTextSendDefExt)) target = &cl.sendDefFile;
        else if (HasExtension(txt, word, kTextElementTextExt)) target = &cl.textFile;
        if (target) {
            std::error_code ec;
            // A word that names no regular file, such as a directory or nothing at all, goes to
            // missing. The name already stored for its kind stays in place.
            if (fs::is_regular_file(word, ec)) *target = Absolute(word);
            else cl.missing.push_back(word);
        } else if (SameIgnoringCase(word, Txt(txt, kTextOffline))) {
            cl.online = false;
        } else if (SameIgnoringCase(word, Txt(txt, kTextOnline))) {
            cl.online = true;
        }
    }
    return cl;
}

}  // namespace vt8
