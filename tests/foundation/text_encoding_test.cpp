#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "core/foundation/text_encoding.h"

namespace vt8 {
namespace {

using namespace std::string_literals;

TEST(TextEncoding, DecodeChoosesByMarkThenUtf8ThenAnsi) {
    struct Case {
        std::string bytes;
        std::string utf8;
    };
    const Case cases[] = {
        {"", ""},
        {"plain", "plain"},
        {"Gr\xC3\xBC\xC3\x9F" "e", "Grüße"},                  // valid UTF-8 stays
        {"Gr\xFC\xDF" "e \x80", "Grüße €"},                   // not UTF-8: Windows-1252
        {"\xC3", "Ã"},                                       // cut sequence: Windows-1252
        {"\xEF\xBB\xBF" "a\xE2\x82\xAC", "a€"},              // UTF-8 mark removed
        {"\xEF\xBB\xBF" "a\xFF", "a\uFFFD"},                 // broken after a mark
        {"\xFF\xFE" "a\x00\xAC\x20"s, "a€"},                  // UTF-16LE
        {"\xFE\xFF\x00" "a\x20\xAC"s, "a€"},                  // UTF-16BE
        {"\xFF\xFE\x3D\xD8\x00\xDE"s, "\U0001F600"},          // surrogate pair
        {"\xFF\xFE\x3D\xD8" "a\x00"s, "\uFFFD" "a"},          // lone high surrogate
        {"\xFF\xFE" "a\x00" "b"s, "a\uFFFD"},                 // odd byte at the end
        {"\xED\xA0\x80", "í\u00A0\u20AC"},   // encoded surrogate is not UTF-8
        {"\xC0\xAF", "À¯"},                                  // overlong is not UTF-8
    };
    for (const Case& c : cases) EXPECT_EQ(DecodeText(c.bytes), c.utf8) << testing::PrintToString(c.bytes);
}

TEST(TextEncoding, AllAnsiBytesRoundTrip) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const std::string utf8 = AnsiToUtf8(all);
    EXPECT_EQ(Utf8ToAnsi(utf8), all);
    EXPECT_EQ(AnsiToUtf8("\x81\x8D\x8F\x90\x9D"), "\u0081\u008D\u008F\u0090\u009D");
    EXPECT_EQ(AnsiToUtf8("\x80\x9F\xA0\xFF"), "€Ÿ\u00A0ÿ");
}

TEST(TextEncoding, UnmappableBecomesQuestionMark) {
    EXPECT_EQ(Utf8ToAnsi("a€b"), "a\x80" "b");
    EXPECT_EQ(Utf8ToAnsi("Ω\u0080x"), "??x");
    EXPECT_EQ(Utf8ToAnsi("\U0001F600"), "?");
    EXPECT_EQ(Utf8ToAnsi("a\xE2\x82"), "a??");  // broken bytes, one mark each
}

TEST(TextEncoding, InPlaceConversionLeavesTheHeadAlone) {
    std::string all;
    for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
    const std::string head = "\xC3\xA4 head ";  // already converted text is not read again
    for (const std::string& utf8 : {std::string(), std::string("plain ASCII line, longer than a word"),
                                   AnsiToUtf8(all), std::string("a\xE2\x82"), std::string("Ω\u0080x\U0001F600"),
                                   std::string("12345678ü12345678")}) {
        std::string s = head + utf8;
        ToAnsiInPlace(s, head.size());
        EXPECT_EQ(s, head + Utf8ToAnsi(utf8)) << utf8;
    }
}

TEST(TextEncoding, ShortStrings) {
    uint8_t s[6];
    std::fill(std::begin(s), std::end(s), 0xEE);
    Utf8ToShortString("Maß", s, sizeof s);
    EXPECT_EQ((std::vector<uint8_t>(s, s + 6)), (std::vector<uint8_t>{3, 'M', 'a', 0xDF, 0, 0}));
    EXPECT_EQ(ShortStringToUtf8(s, sizeof s), "Maß");

    Utf8ToShortString("abcdefgh", s, sizeof s);  // cut to capacity - 1
    EXPECT_EQ(s[0], 5);
    EXPECT_EQ(ShortStringToUtf8(s, sizeof s), "abcde");

    s[0] = 200;  // a length byte from a damaged file
    EXPECT_EQ(ShortStringToUtf8(s, sizeof s), "abcde");
    EXPECT_EQ(ShortStringToUtf8(s, 0), "");
    Utf8ToShortString("x", s, 0);  // nothing to write into
    EXPECT_EQ(s[0], 200);

    uint8_t big[300];
    Utf8ToShortString(std::string(400, 'z'), big, sizeof big);
    EXPECT_EQ(big[0], 255);  // the length byte limits a short string
    EXPECT_EQ(big[256], 0);
}

}  // namespace
}  // namespace vt8
