/*
 * Checks InfoLines, which builds the eight lines of the program information from catalogue texts
 * 1, 1324 to 1326 and 1492, together with optional version data: the file version as four numbers,
 * the product version and a legal notice.
 */
#include "core/app/version_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/version.h"

namespace vt8 {
namespace {

TextList Catalogue() {
    // 1500 texts are enough for the highest index used, 1492; the entries not set are empty.
    TextList t(1500);
    t[1] = " for Linux";
    t[1324] = "Title";
    t[1325] = "Version ";
    t[1326] = "Maker";
    t[1492] = "Notice";
    return t;
}

TEST(InfoLines, WithoutVersionDataBothLinesKeepTheirStart) {
    const std::vector<std::string> expected{"", "Title", "", "Notice", "", "Version ", "", "Maker"};
    EXPECT_EQ(InfoLines(Catalogue(), std::nullopt), expected);
}

TEST(InfoLines, TheFileVersionIsFourNumbersAndTheProductVersionFollows) {
    VersionData v;
    v.fileVersion = {3, 1, 0, 12};
    EXPECT_EQ(InfoLines(Catalogue(), v)[5], "Version 3.1.0.12");
    v.productVersion = "3.1";
    v.legalNotice = "(c) Someone";
    const auto lines = InfoLines(Catalogue(), v);
    EXPECT_EQ(lines[5], "Version 3.1.0.12   3.1 for Linux");
    EXPECT_EQ(lines[3], "(c) Someone");
}

TEST(InfoLines, TheCompiledVersionIsTheProjectVersion) {
    const VersionData v = CompiledVersion();
    EXPECT_EQ(v.productVersion, kVersion);
    // The compiled file version uses the project's major, minor and patch numbers with 0 as the
    // fourth.
    EXPECT_EQ(InfoLines(Catalogue(), v)[5], "Version " + std::to_string(kVersionMajor) + "." +
                                                std::to_string(kVersionMinor) + "." +
                                                std::to_string(kVersionPatch) + ".0   " + kVersion + " for Linux");
}

}  // namespace
}  // namespace vt8
