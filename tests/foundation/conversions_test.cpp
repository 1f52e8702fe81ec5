/*
 * Tests the text and number helpers: integer parsing with decimal and two hexadecimal prefixes,
 * lists split by a separator, station number lists kept in T_StatNr, bit strings, character
 * classes, BCD and bit counts, and a counter that cycles 1 to 30. Most helpers read their
 * separator, hex prefix, bit characters, highest station number and broadcast number from a
 * T_AllgVar. MakeAv builds one with fixed values, so each expected result can be traced by hand.
 * Cases that share one check are listed in tables and run in a loop.
 */
#include "core/foundation/conversions.h"

#include <gtest/gtest.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <vector>

namespace vt8 {
namespace {

// tz is the list separator and khex the prefix for hexadecimal. bitz holds the characters for 0
// and 1. mskst 127 is the highest station number accepted, and globst 0 is the broadcast number,
// which the station list tests expect right after the last station.
T_AllgVar MakeAv(char tz = ';', char khex = '$') {
    T_AllgVar av;
    av.tz = tz;
    av.khex = khex;
    av.bitz[0] = '0';
    av.bitz[1] = '1';
    av.mskst = 127;
    av.globst = 0;
    return av;
}

TEST(IntegerConversion, AcceptsDecimalAndBothHexPrefixesAndRejectsEverythingElse) {
    struct Case {
        const char* text;
        std::optional<int32_t> value;
    };
    // Both "$" and "0x" mark hexadecimal, but "1F" without a prefix is refused. The sign comes
    // before the prefix, so "-$10" gives -16. "$80000000" is refused because 2^31 is above the
    // int32_t maximum; hex text is not read as a two's-complement bit pattern. The lowest value is
    // written as -2147483647 - 1 because the literal 2147483648 does not fit in int, so putting a
    // minus in front of it would not give an int.
    const Case cases[] = {
        {"12", 12},
        {"-12", -12},
        {"+7", 7},
        {" 42\t", 42},
        {"$1F", 31},
        {"0x1f", 31},
        {"0X7fffffff", 2147483647},
        {"-$10", -16},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"007", 7},
        {"", std::nullopt},
        {"   ", std::nullopt},
        {"x", std::nullopt},
        {"12a", std::nullopt},
        {"1 2", std::nullopt},
        {"1.5", std::nullopt},
        {"$", std::nullopt},
        {"0x", std::nullopt},
        {"-", std::nullopt},
        {"+-1", std::nullopt},
        {"$G1", std::nullopt},
        {"1F", std::nullopt},
        {"2147483648", std::nullopt},
        {"-2147483649", std::nullopt},
        {"$80000000", std::nullopt},
        {"99999999999999999999999", std::nullopt},
    };
    // The text is printed in quotes so that leading or trailing blanks show up in a failure
    // message.
    for (const Case& c : cases) EXPECT_EQ(ParseInt(c.text), c.value) << '"' << c.text << '"';
}

TEST(IntegerConversion, NumberInRangeChecksTheRangeUnlessLowEqualsHigh) {
    // A range of 0 to 0 turns the range check off, so "12" passes there but not in 1 to 10. A text
    // that is not a number still fails.
    EXPECT_EQ(NumberInRange("12", 1, 10), std::nullopt);
    EXPECT_EQ(NumberInRange("12", 0, 0), 12);
    EXPECT_EQ(NumberInRange("x", 0, 0), std::nullopt);
    EXPECT_EQ(NumberInRange("1", 1, 10), 1);
    EXPECT_EQ(NumberInRange("10", 1, 10), 10);
    EXPECT_EQ(NumberInRange("0", 1, 10), std::nullopt);
    EXPECT_EQ(NumberInRange("$FF", 0, 255), 255);
}

TEST(IntegerList, JoinCountAndFields) {
    const T_AllgVar av = MakeAv(';');
    const std::vector<int32_t> values{1, 2, 3};
    const std::string text = JoinList(av, values);
    // A separator is written after every value, including the last, so three values give three
    // separators and an empty list gives an empty string.
    EXPECT_EQ(text, "1;2;3;");
    EXPECT_EQ(JoinList(av, {}), "");
    EXPECT_EQ(CountSeparators(av, text), 3);
    // Field counts from 1. Index 0 and any index past the last field give an empty string. Index 4
    // is empty because nothing follows the trailing separator.
    EXPECT_EQ(Field(av, text, 1), "1");
    EXPECT_EQ(Field(av, text, 2), "2");
    EXPECT_EQ(Field(av, text, 3), "3");
    EXPECT_EQ(Field(av, text, 4), "");
    EXPECT_EQ(Field(av, text, 5), "");
    EXPECT_EQ(Field(av, text, 0), "");
    EXPECT_EQ(Field(av, "a;b", 2), "b");  // the last field runs to the end
    EXPECT_EQ(Field(av, "", 1), "");
}

TEST(IntegerList, TakeFieldConsumesFieldAndSeparator) {
    std::string text = "abc";
    EXPECT_EQ(TakeField(text, ';'), "abc");
    EXPECT_EQ(text, "");
    EXPECT_EQ(TakeField(text, ';'), "");

    const T_AllgVar av = MakeAv(',');
    // The empty field between two commas comes back as "", and one comma is consumed. So each call
    // removes exactly one field and at most one separator.
    text = "7,,x";
    EXPECT_EQ(TakeTzField(av, text), "7");
    EXPECT_EQ(text, ",x");
    EXPECT_EQ(TakeTzField(av, text), "");
    EXPECT_EQ(text, "x");
}

TEST(StationList, KeepsValidNumbersAndReportsInvalidOnes) {
    const T_AllgVar av = MakeAv();
    T_StatNr st{};

    // Blanks and commas both separate. 130 is above mskst, so it is dropped and the result is
    // false, but 3 and 5 are still kept.
    EXPECT_FALSE(ParseStationList(av, " 3, 5 130 ", st));
    ASSERT_EQ(st.anz, 2);
    EXPECT_EQ(st.a[0], 3);
    EXPECT_EQ(st.a[1], 5);
    EXPECT_EQ(st.a[2], 0);  // globst after the last one

    // 0 equals globst, so it is not a station number. The list ends up empty and the call fails.
    EXPECT_FALSE(ParseStationList(av, "0", st));
    EXPECT_EQ(st.anz, 0);

    std::string sixteen;
    for (int n = 1; n <= 16; ++n) sixteen += std::to_string(n) + " ";
    // Only the first 15 numbers are kept. Extra valid numbers are not reported as an error, and
    // the slot after the last one still gets globst.
    EXPECT_TRUE(ParseStationList(av, sixteen, st));
    ASSERT_EQ(st.anz, 15);
    EXPECT_EQ(st.a[14], 15);
    EXPECT_EQ(st.a[15], 0);

    // With tz ';', both ';' and '-' separate, so "-2" is read as station 2 and not as a negative
    // number.
    EXPECT_TRUE(ParseStationList(av, "$1F;-2", st));  // "-" only separates
    ASSERT_EQ(st.anz, 2);
    EXPECT_EQ(st.a[0], 31);
    EXPECT_EQ(st.a[1], 2);

    EXPECT_TRUE(ParseStationList(av, "127", st));
    EXPECT_FALSE(ParseStationList(av, "128", st));
}

TEST(StationList, AMalformedNumberEndsTheSearchAndFails) {
    const T_AllgVar av = MakeAv();
    T_StatNr st{};
    // Each text has a bad number after 12: no prefix, a prefix in the middle, a bare prefix, or a
    // value that overflows. Parsing stops at that token, so any later number (for example 14) is
    // never read.
    for (const char* text : {"12 1F 14", "12 4$5", "12 $", "12 $FFFFFFFFF"}) {
        EXPECT_FALSE(ParseStationList(av, text, st)) << text;
        ASSERT_EQ(st.anz, 1) << text;
        EXPECT_EQ(st.a[0], 12);
    }
    const FoundNumbers found = ParseNumbers(av, "12 1F 14");
    EXPECT_TRUE(found.failed);
    EXPECT_EQ(found.values, std::vector<int32_t>{12});
}

TEST(StationList, TheCataloguePrefixReadsAsHexadecimal) {
    // khex '#' makes '#' the hex prefix. globst 5 makes 5 the broadcast number, so 5 is refused as
    // a station and written after the last station as the end marker.
    T_AllgVar av = MakeAv(';', '#');
    av.globst = 5;
    T_StatNr st{};
    EXPECT_FALSE(ParseStationList(av, "#1F 5 6", st));  // 5 is the broadcast number
    ASSERT_EQ(st.anz, 2);
    EXPECT_EQ(st.a[0], 31);
    EXPECT_EQ(st.a[1], 6);
    EXPECT_EQ(st.a[2], 5);
}

TEST(StationList, TextIndexAndChoiceSurviveACorruptCount) {
    const T_AllgVar av = MakeAv();
    T_StatNr st{};
    st.a[0] = 3;
    st.a[1] = 5;
    st.a[2] = 3;
    st.anz = 3;
    // Each number is written with a blank in front of it.
    EXPECT_EQ(StationListText(st), " 3 5 3");
    // The returned index is 0-based and refers to the last match: 3 is at a[0] and a[2], and 2 is
    // returned. A number that is not in the list gives -1.
    EXPECT_EQ(StationIndex(st, 3), 2);  // searched from the end
    EXPECT_EQ(StationIndex(st, 5), 1);
    EXPECT_EQ(StationIndex(st, 7), -1);
    // One item per station, then one more holding globst, formatted the same way.
    EXPECT_EQ(StationChoiceItems(av, st), (std::vector<std::string>{" 3", " 5", " 3", " 0"}));

    st.anz = 1000;  // from a damaged file
    // A count above 15 is treated as 15, so the choice list has 16 items. A negative count is
    // treated as an empty list.
    EXPECT_EQ(StationCount(st), 15);
    EXPECT_EQ(StationChoiceItems(av, st).size(), 16u);
    st.anz = -4;
    EXPECT_EQ(StationListText(st), "");
    EXPECT_EQ(StationIndex(st, 3), -1);
}

TEST(ChoiceLists, SendListItemsAndStoredStationIndex) {
    TextList texts(300);
    texts[267] = "none";
    for (int n = 253; n <= 266; ++n) texts[n] = "list " + std::to_string(n - 252);
    // The first item comes from text 267, followed by texts 253 to 266, for 15 items in all. An
    // empty text list still gives 15 items.
    const auto items = SendListChoiceItems(texts);
    ASSERT_EQ(items.size(), 15u);
    EXPECT_EQ(items[0], "none");
    EXPECT_EQ(items[1], "list 1");
    EXPECT_EQ(items[14], "list 14");
    EXPECT_EQ(SendListChoiceItems({}).size(), 15u);

    int32_t stored = 2;
    // A stored index inside 0 to count-1 is returned as it is. Anything else, including count
    // itself or a negative number, is reset to 0 and written back to the variable.
    EXPECT_EQ(SelectStoredIndex(stored, 3), 2);
    stored = 3;
    EXPECT_EQ(SelectStoredIndex(stored, 3), 0);
    EXPECT_EQ(stored, 0);
    stored = -1;
    EXPECT_EQ(SelectStoredIndex(stored, 3), 0);
    EXPECT_EQ(stored, 0);
}

TEST(BitStrings, WrittenWithTheBitCharacters) {
    T_AllgVar av = MakeAv();
    // Width 0 writes just the significant bits, with at least one digit. A larger width pads with
    // zeros on the left, and a smaller one keeps only the low bits (0x1FF at width 4 gives
    // "1111"). Widths above 32 go on padding with zeros.
    EXPECT_EQ(Bits(av, 5, 0), "101");
    EXPECT_EQ(Bits(av, 0, 0), "0");
    EXPECT_EQ(Bits(av, 5, 8), "00000101");
    EXPECT_EQ(Bits(av, 0x1FF, 4), "1111");
    EXPECT_EQ(Bits(av, 0x80000000u, 0), "1" + std::string(31, '0'));
    EXPECT_EQ(Bits(av, 1, 34), std::string(33, '0') + "1");

    // The result is always 12 columns: three blanks, the high nibble, a blank, and the low nibble.
    // A width of 4 shows only the high nibble, a width of 0 blanks both nibbles, and widths above
    // 8 act like 8.
    EXPECT_EQ(ByteBitsForDisplay(av, 0xA5, 8), "   1010 0101");
    EXPECT_EQ(ByteBitsForDisplay(av, 0xA5, 4), "   1010     ");
    EXPECT_EQ(ByteBitsForDisplay(av, 0xA5, 0), std::string(12, ' '));
    EXPECT_EQ(ByteBitsForDisplay(av, 0xA5, 99), "   1010 0101");

    // Right-aligned in 12 columns. The low four bits are split off by a blank, and all the bits
    // above them stay in one group ("11010 0101" for nine bits). Unlike ByteBitsForDisplay, a
    // width of 4 here shows the low nibble.
    EXPECT_EQ(BitsForDisplay(av, 5, 3), "         101");
    EXPECT_EQ(BitsForDisplay(av, 0x1A5, 9), "  11010 0101");
    EXPECT_EQ(BitsForDisplay(av, 0xA5, 4), "        0101");

    av.bitz[0] = '.';
    av.bitz[1] = '#';
    EXPECT_EQ(Bits(av, 5, 4), ".#.#");
}

// The catalogue text has six characters. "1o1l" reads as 1011, which shows that '0', 'o' and 'O'
// count as 0 and '1', 'l' and 'I' count as 1.
TEST(BitStrings, ReadBitsReportsTheFirstBadPosition) {
    TextList texts(30);
    texts[kBitCharsText] = "0oO1lI";
    struct Case {
        std::string text;
        bool ok;
        uint32_t value;
        int pos;
    };
    // pos is the 1-based position of the first character that is rejected. A leading blank fails
    // at 1. A 33rd bit fails at 33 because the value would not fit in 32 bits. An empty text is
    // valid and gives 0.
    const Case cases[] = {
        {"1o1l", true, 0b1011, 0},
        {"", true, 0, 0},
        {"00000101", true, 5, 0},
        {std::string(32, '1'), true, 0xFFFFFFFFu, 0},
        {"10x1", false, 0, 3},
        {" 101", false, 0, 1},
        {std::string(33, '1'), false, 0, 33},  // would not fit in 32 bits
    };
    for (const Case& c : cases) {
        const BitsRead r = ReadBits(texts, c.text);
        EXPECT_EQ(r.ok, c.ok) << c.text;
        if (c.ok)
            EXPECT_EQ(r.value, c.value) << c.text;
        else
            EXPECT_EQ(r.pos, c.pos) << c.text;
    }
    EXPECT_EQ(ReadBits({}, "1").pos, 1);  // without the catalogue text nothing is a bit
}

TEST(Characters, NumberAndDigitClasses) {
    const T_AllgVar av = MakeAv(';', '#');
    // Digits, hex letters in either case, and the current khex are number characters. '$' is not,
    // because khex here is '#'. Code points above 0xFF are refused even when their low byte is a
    // digit, as with 0x100 + '1'.
    for (uint32_t c : std::initializer_list<uint32_t>{'0', '9', 'A', 'F', 'a', 'f', '#'}) EXPECT_TRUE(IsNumberChar(av, c)) << c;
    for (uint32_t c : std::initializer_list<uint32_t>{'G', 'g', '$', ' ', '-', 0x123u, 0x100u + '1'}) EXPECT_FALSE(IsNumberChar(av, c)) << c;
    EXPECT_TRUE(IsDecimalDigit('0'));
    EXPECT_TRUE(IsDecimalDigit('9'));
    EXPECT_FALSE(IsDecimalDigit('A'));
    EXPECT_FALSE(IsDecimalDigit('/'));
}

TEST(Characters, NumericEntryFieldsPassOnlyTheirCharacters) {
    // Hex letters a to f and i are changed to upper case. Digits and '$', '-', '.' and blank pass
    // unchanged. Everything else is dropped, including 'g', 'x', ',', '+' and the non-ASCII byte
    // 0xC3.
    const std::string typed = "09aFf$-. iIgx,+\xC3";
    std::string passed;
    for (char c : typed)
        if (const auto p = NumericEntryChar(c)) passed += *p;
    EXPECT_EQ(passed, "09AFF$-. II");
}

TEST(BcdAndBitCounts, Values) {
    // IsBcd is true only when every nibble of the 32-bit value is 0 to 9, whether the bad nibble
    // is the highest (0xA...) or the lowest (0x...F).
    EXPECT_TRUE(IsBcd(0x1234));
    EXPECT_FALSE(IsBcd(0x12A4));
    EXPECT_TRUE(IsBcd(0));
    EXPECT_TRUE(IsBcd(0x99999999u));
    EXPECT_FALSE(IsBcd(0xA0000000u));
    EXPECT_FALSE(IsBcd(0x0000000Fu));

    EXPECT_EQ(BitCount(0), 0);
    EXPECT_EQ(BitCount(0xFFFF), 16);
    EXPECT_EQ(BitCount(0x8001), 2);
    // 0x7E5A has nibbles with 3, 3, 2 and 2 set bits, so the count is 10. The bytes below give 8 +
    // 1 + 0 + 2 = 11.
    EXPECT_EQ(BitCount(0x7E5A), 10);
    const uint8_t bytes[] = {0xFF, 0x01, 0x00, 0x81};
    EXPECT_EQ(BitCountOfBytes(bytes), 11);
    EXPECT_EQ(BitCountOfBytes({}), 0);
}

TEST(SequenceNumbers, CycleOneToThirty) {
    // 30 wraps around to 1, and 0 starts the cycle at 1.
    EXPECT_EQ(NextSequenceNumber(30), 1);
    EXPECT_EQ(NextSequenceNumber(29), 30);
    EXPECT_EQ(NextSequenceNumber(1), 2);
    EXPECT_EQ(NextSequenceNumber(0), 1);
    // 0x11E has the low byte 0x1E, which is 30, so the result is 1 as it is for 30.
    EXPECT_EQ(NextSequenceNumber(0x11E), 1);  // only the low 8 bits are compared
}

}  // namespace
}  // namespace vt8
