/*
 * Tests ShownName and ShownMessage, which turn arbitrary text into printable text. Control bytes,
 * DEL, C1 controls and bytes outside valid UTF-8 become \xNN escapes, while valid multi-byte
 * characters pass through. Over-long names keep their start and end around an ellipsis, counted in
 * characters. Messages keep their line breaks and words, and shorten only the long names inside
 * them.
 */
#include "core/foundation/shown_text.h"

#include <gtest/gtest.h>

namespace vt8 {
namespace {

TEST(ShownText, ControlBytesBecomeVisibleAndLongNamesLoseTheirMiddle) {
    const struct {
        std::string text;
        size_t most;
        std::string shown;
    } cases[] = {
        {"plant.lg8", 80, "plant.lg8"},
        {"a\x1b[2Jb\x07", 80, "a\\x1B[2Jb\\x07"},
        {"tab\there\nand\r", 80, "tab\\x09here\\x0Aand\\x0D"},
        {"del\x7f c1\xc2\x9b", 80, "del\\x7F c1\\x9B"},
        {"Größe", 80, "Größe"},                  // UTF-8 stays whole
        {"bad\xff byte", 80, "bad\\xFF byte"},   // no valid sequence
        {"abcdefghij", 5, "ab\u2026ij"},
        {"äöüäöüäöü", 4, "äö\u2026ü"},             // counted in characters
    };
    for (const auto& c : cases) EXPECT_EQ(ShownName(c.text, c.most), c.shown) << c.text;
    // A 100000-byte name shown at 60 characters is 59 ASCII bytes plus a three-byte ellipsis, at
    // most 62 bytes.
    EXPECT_LE(ShownName(std::string(100000, 'Z'), 60).size(), 62u);
}

TEST(ShownText, AMessageKeepsItsLinesAndWordsAndCutsOnlyLongNames) {
    const std::string name(255, 'n');
    // A 255-character name inside a message is shortened while the text before it stays intact,
    // and the escape byte after it is still escaped.
    const std::string shown = ShownMessage("The log file cannot be read.\n/tmp/" + name + "\x1b.lg8 ok");
    EXPECT_EQ(shown.rfind("The log file cannot be read.\n/tmp/nnn", 0), 0u) << shown;
    EXPECT_NE(shown.find("\u2026"), std::string::npos);
    EXPECT_NE(shown.find("\\x1B.lg8 ok"), std::string::npos) << shown;
    EXPECT_LT(shown.size(), 120u);
    EXPECT_EQ(ShownMessage("Line one\r\nline two"), "Line one\r\nline two");
}

}  // namespace
}  // namespace vt8
