#include "core/foundation/file_names.h"

#include <filesystem>
#include <system_error>

namespace vt8 {

std::string InstanceSuffix(int pnr) { return pnr == 1 ? std::string() : std::to_string(pnr); }

std::string SettingsFileName(const TextList& txt, const std::string& dataDir, int pnr) {
    return dataDir + Txt(txt, 1131) + InstanceSuffix(pnr) + Txt(txt, 1132);
}

std::string DefaultLogFileName(const TextList& txt, const std::string& dataDir, int pnr, bool daily,
                               int dayOfMonth) {
    std::string name = dataDir + Txt(txt, 1199) + InstanceSuffix(pnr);
    if (daily) {
        const std::string day = std::to_string(dayOfMonth);
        name += std::string(day.size() < 2 ? 2 - day.size() : 0, '0') + day;
    }
    return name + Txt(txt, 1200);
}

std::string DefaultSendDefFileName(const TextList& txt, const std::string& dataDir, int pnr) {
    return dataDir + Txt(txt, 1222) + InstanceSuffix(pnr) + Txt(txt, 1223);
}

std::string DefaultElementTextFileName(const TextList& txt, const std::string& dataDir,
                                       const std::string& progDir) {
    const std::string inData = dataDir + Txt(txt, 1371);
    std::error_code ec;
    if (std::filesystem::exists(inData, ec)) return inData;
    return progDir + Txt(txt, 1371);
}

}  // namespace vt8
