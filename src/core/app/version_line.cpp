/*
 * Builds the version data compiled into the program and turns optional version data into the info
 * window's eight lines. The fixed texts come from the catalogue, and given data replace the
 * default version and notice texts.
 */
#include "core/app/version_line.h"

#include "core/version.h"

namespace vt8 {

namespace {
constexpr int kTextTitle = 1324;
constexpr int kTextVersion = 1325;
constexpr int kTextMaker = 1326;
constexpr int kTextProductSuffix = 1;
constexpr int kTextNotice = 1492;
}  // namespace

VersionData CompiledVersion() {
    VersionData v;
    // The fourth number, the build, is always 0 here.
    v.fileVersion = {static_cast<uint16_t>(kVersionMajor), static_cast<uint16_t>(kVersionMinor),
                     static_cast<uint16_t>(kVersionPatch), 0};
    v.productVersion = kVersion;
    return v;
}

std::vector<std::string> InfoLines(const TextList& texts, const std::optional<VersionData>& version) {
    std::string versionLine = Txt(texts, kTextVersion);
    std::string notice = Txt(texts, kTextNotice);
    if (version) {
        const auto& f = version->fileVersion;
        versionLine += std::to_string(f[0]) + "." + std::to_string(f[1]) + "." + std::to_string(f[2]) + "." +
                       std::to_string(f[3]);
        if (!version->productVersion.empty())
            versionLine += "   " + version->productVersion + Txt(texts, kTextProductSuffix);
        if (!version->legalNotice.empty()) notice = version->legalNotice;
    }
    return {"", Txt(texts, kTextTitle), "", notice, "", versionLine, "", Txt(texts, kTextMaker)};
}

}  // namespace vt8
