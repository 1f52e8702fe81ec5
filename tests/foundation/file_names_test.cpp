/*
 * Tests how file names in the data directory are formed from the catalogue texts in the
 * FileNameTexts fixture. Instance 1 uses the plain name, and other instances add their number
 * before the extension. The element text file is looked up first in the data directory and then in
 * the program directory.
 */
#include "core/foundation/file_names.h"

#include <gtest/gtest.h>

#include "support/settings_fixtures.h"

namespace vt8 {
namespace {

TEST(FileNames, EachInstanceHasItsOwnFiles) {
    const TextList txt = testing::FileNameTexts();
    const std::string d = "/data/";
    struct Case {
        std::string name, expected;
    };
    // The instance number is added only when it is not 1. A daily log adds the day as two digits
    // after the instance number, so instance 2 on day 5 gives "Vt8Log205".
    const Case cases[] = {
        {SettingsFileName(txt, d, 1), "/data/Vt8Einst.ein"},
        {SettingsFileName(txt, d, 2), "/data/Vt8Einst2.ein"},
        {DefaultLogFileName(txt, d, 1, false, 11), "/data/Vt8Log.lg8"},
        {DefaultLogFileName(txt, d, 2, false, 11), "/data/Vt8Log2.lg8"},
        {DefaultSendDefFileName(txt, d, 1), "/data/Vt8SeTe.st8"},
        {DefaultSendDefFileName(txt, d, 2), "/data/Vt8SeTe2.st8"},
        // The daily log carries the day of the month as two digits.
        {DefaultLogFileName(txt, d, 1, true, 11), "/data/Vt8Log11.lg8"},
        {DefaultLogFileName(txt, d, 1, true, 5), "/data/Vt8Log05.lg8"},
        {DefaultLogFileName(txt, d, 2, true, 5), "/data/Vt8Log205.lg8"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.name, c.expected);
}

TEST(FileNames, ElementTextsFallBackToTheProgramDirectory) {
    const TextList txt = testing::FileNameTexts();
    testing::TempDir data, prog;
    // With no element text file in the data directory the program directory's path is returned.
    // Once the file exists in the data directory, that path is returned instead.
    EXPECT_EQ(DefaultElementTextFileName(txt, data.dir(), prog.dir()), prog / "Vt8Elem.txt");
    testing::WriteBytes(data / "Vt8Elem.txt", "1;x\n");
    EXPECT_EQ(DefaultElementTextFileName(txt, data.dir(), prog.dir()), data / "Vt8Elem.txt");
}

}  // namespace
}  // namespace vt8
