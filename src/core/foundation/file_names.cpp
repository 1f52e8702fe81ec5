/*
 * Builds the full paths of the program's files by joining a directory, a catalogue name text, an
 * instance suffix and a catalogue extension text. The directory is joined as it stands, so it must
 * already end in '/'.
 */
#include "core/foundation/file_names.h"

#include <filesystem>
#include <system_error>

namespace vt8 {

namespace {

// The catalogue names the program's files.
constexpr int kSettingsNameText = 1131;
constexpr int kSettingsExtensionText = 1132;
constexpr int kLogNameText = 1199;
constexpr int kLogExtensionText = 1200;
constexpr int kSendNameText = 1222;
constexpr int kSendExtensionText = 1223;
constexpr int kElementFileText = 1371;

}  // namespace

// Instance 1 has no suffix and uses the plain catalogue names; instance 2 gets '2' after the name.
std::string InstanceSuffix(int pnr) { return pnr == 1 ? std::string() : std::to_string(pnr); }

std::string SettingsFileName(const TextList& txt, const std::string& dataDir, int pnr) {
    return dataDir + Txt(txt, kSettingsNameText) + InstanceSuffix(pnr) + Txt(txt, kSettingsExtensionText);
}

std::string DefaultLogFileName(const TextList& txt, const std::string& dataDir, int pnr, bool daily,
                               int dayOfMonth) {
    std::string name = dataDir + Txt(txt, kLogNameText) + InstanceSuffix(pnr);
    if (daily) {
        const std::string day = std::to_string(dayOfMonth);
        // The day is zero-padded to two digits: day 7 gives '07', and day 23 stays '23'.
        name += std::string(day.size() < 2 ? 2 - day.size() : 0, '0') + day;
    }
    return name + Txt(txt, kLogExtensionText);
}

std::string DefaultSendDefFileName(const TextList& txt, const std::string& dataDir, int pnr) {
    return dataDir + Txt(txt, kSendNameText) + InstanceSuffix(pnr) + Txt(txt, kSendExtensionText);
}

std::string DefaultElementTextFileName(const TextList& txt, const std::string& dataDir,
                                       const std::string& progDir) {
    // A copy in the data directory is preferred; otherwise the program directory's name is
    // returned whether or not that file exists.
    const std::string inData = dataDir + Txt(txt, kElementFileText);
    std::error_code ec;
    if (std::filesystem::exists(inData, ec)) return inData;
    return progDir + Txt(txt, kElementFileText);
}

}  // namespace vt8
