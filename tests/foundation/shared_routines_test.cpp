/*
 * Exercises the foundation helpers for bit tests, hex and grouped numbers, padding, time-of-day
 * text and length-prefixed short strings, along with the day-number calendar behind date-time
 * values. Each test calls the routines directly and compares the result with a literal, so the
 * expectations act as the routines' contract. Out-of-range bit indexes read as 0, too-narrow
 * widths never cut text, and widths count UTF-8 characters. Bad date values decode to zero with a
 * false result. The round-trip test ties DayNumber, DateOfDay, MakeDateTime and DecodeDateTime
 * together over years 1 to 9999.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include "core/foundation/shared_routines.h"
#include "core/foundation/tdatetime.h"

namespace vt8 {

TEST(SharedRoutines, BitTest) {
    EXPECT_EQ(BitTest(0x80000001u, 0), 1);
    EXPECT_EQ(BitTest(0x80000001u, 1), 0);
    EXPECT_EQ(BitTest(0x80000001u, 31), 1);
    // Bits 32 and -1 lie outside a 32-bit word, so even an all-ones value answers 0 for them.
    EXPECT_EQ(BitTest(0xFFFFFFFFu, 32), 0);
    EXPECT_EQ(BitTest(0xFFFFFFFFu, -1), 0);
}

TEST(SharedRoutines, Hex) {
    EXPECT_EQ(HexByte(0x00), "00");
    EXPECT_EQ(HexByte(0xAF), "AF");
    EXPECT_EQ(HexByte(0x5c), "5C");
    EXPECT_EQ(HexWord(0), "0000");
    EXPECT_EQ(HexWord(0xABC), "0ABC");
    // HexWord pads to at least four digits but widens for larger values; -1 shows all eight digits
    // of its unsigned 32-bit pattern.
    EXPECT_EQ(HexWord(0x12345), "12345");
    EXPECT_EQ(HexWord(-1), "FFFFFFFF");
}

TEST(SharedRoutines, GroupedNumber) {
    struct Case {
        int64_t value;
        int width;
        char sep;
        const char* text;
    };
    // The int64 minimum has a magnitude that does not fit in int64, yet it must still come out
    // fully grouped.
    const Case cases[] = {
        {0, 0, '.', "0"},
        {999, 0, '.', "999"},
        {1000, 0, '.', "1.000"},
        {-999, 0, '.', "-999"},
        {-1000, 0, '.', "-1.000"},
        {-1234567, 0, '.', "-1.234.567"},
        {1234567, 12, ',', "   1,234,567"},
        {4294967295LL, 0, '.', "4.294.967.295"},
        {std::numeric_limits<int64_t>::min(), 0, ',', "-9,223,372,036,854,775,808"},
        {123456, 3, '.', "123.456"},  // too narrow: nothing is cut
    };
    for (const Case& c : cases) EXPECT_EQ(GroupedNumber(c.value, c.width, c.sep), c.text) << c.value;
}

TEST(SharedRoutines, AlignmentAndRepeat) {
    EXPECT_EQ(NumberRight(-5, 4), "  -5");
    // A width narrower than the number leaves it whole, as with GroupedNumber. PadLeft adds spaces
    // on the right and PadRight adds them on the left, so the name tells which side the text
    // keeps.
    EXPECT_EQ(NumberRight(12345, 3), "12345");
    EXPECT_EQ(PadLeft("ab", 4), "ab  ");
    EXPECT_EQ(PadRight("ab", 4), "  ab");
    EXPECT_EQ(PadLeft("abc", -2), "abc");
    // Widths count characters, so columns with umlauts line up.
    EXPECT_EQ(PadLeft("Gr\xC3\xB6\xC3\x9F" "e", 7), "Gr\xC3\xB6\xC3\x9F" "e  ");
    // ä is two bytes but one character, so width 3 adds two spaces.
    EXPECT_EQ(PadRight("\xC3\xA4", 3), "  \xC3\xA4");
    EXPECT_EQ(Repeat('-', 3), "---");
    EXPECT_EQ(Repeat('-', 0), "");
    // A negative count gives an empty string, just like zero.
    EXPECT_EQ(Repeat('-', -4), "");
}

TEST(SharedRoutines, TimeOfDayRoundsToTheMillisecond) {
    const double day = DayNumber(2024, 3, 31);
    EXPECT_EQ(TimeOfDay(day), "00:00:00,000");
    EXPECT_EQ(TimeOfDay(MakeDateTime(2024, 3, 31, 86399999)), "23:59:59,999");
    EXPECT_EQ(TimeOfDay(MakeDateTime(2024, 3, 31, 13 * 3600000 + 7 * 60000 + 9 * 1000 + 42)),
              "13:07:09,042");
    // 0.4 ms rounds down and 1.6 ms rounds up to 2, so the time is rounded to the nearest
    // millisecond rather than truncated.
    EXPECT_EQ(TimeOfDay(day + 0.4 / kMsPerDay), "00:00:00,000");
    EXPECT_EQ(TimeOfDay(day + 1.6 / kMsPerDay), "00:00:00,002");
    // Just below midnight rounds up into the next day, never to "24:00".
    EXPECT_EQ(TimeOfDay(day + 1 - 0.3 / kMsPerDay), "00:00:00,000");
    // NaN and values far beyond any date fall back to midnight instead of failing.
    EXPECT_EQ(TimeOfDay(std::nan("")), "00:00:00,000");
    EXPECT_EQ(TimeOfDay(1e300), "00:00:00,000");
}

TEST(SharedRoutines, ShortStringsStayInsideTheirBuffer) {
    uint8_t buf[8];
    std::memset(buf, 0xEE, sizeof buf);
    // Eight buffer bytes hold one length byte and at most seven characters, so the ten-letter text
    // is cut to 7.
    SetShortString(buf, sizeof buf, "abcdefghij");
    EXPECT_EQ(buf[0], 7);
    EXPECT_EQ(ShortString(buf, sizeof buf), "abcdefg");
    SetShortString(buf, sizeof buf, "ab");
    EXPECT_EQ(ShortString(buf, sizeof buf), "ab");
    EXPECT_EQ(buf[3], 0);  // the unused rest is cleared
    buf[0] = 200;          // a length byte from a file beyond the buffer
    // An oversized length byte is clamped to the seven bytes the buffer can hold.
    EXPECT_EQ(ShortString(buf, sizeof buf).size(), 7u);
}

TEST(DateTime, DayNumbers) {
    // Day 0 is 1899-12-30, so 1900-01-01 is day 2. In the leap-year checks, 2024 has a 29
    // February, but 2100 (divisible by 100 but not 400) does not.
    EXPECT_EQ(DayNumber(1899, 12, 30), 0);
    EXPECT_EQ(DayNumber(1900, 1, 1), 2);
    EXPECT_EQ(DayNumber(2000, 1, 1), 36526);
    EXPECT_EQ(DayNumber(2024, 3, 1) - DayNumber(2024, 2, 28), 2);  // leap year
    EXPECT_EQ(DayNumber(2100, 3, 1) - DayNumber(2100, 2, 28), 1);  // no leap year
}

TEST(DateTime, RoundTrips) {
    // Stepping by 997 days samples years 1 to 9999 a few thousand times. Days before the epoch are
    // negative and are checked only for the date round trip.
    for (int32_t d = DayNumber(1, 1, 1); d < DayNumber(9999, 12, 31); d += 997) {
        int y = 0, m = 0, dd = 0;
        DateOfDay(d, y, m, dd);
        ASSERT_EQ(DayNumber(y, m, dd), d);
        if (d < 0) continue;  // time stamps are written from the epoch on
        // Both ends of a day and a few points between must survive MakeDateTime and DecodeDateTime
        // to the exact millisecond.
        for (int32_t ms : {0, 1, 499, 43200000, 86399000, 86399999}) {
            int32_t day = -1, back = -1;
            ASSERT_TRUE(DecodeDateTime(MakeDateTime(y, m, dd, ms), day, back));
            ASSERT_EQ(day, d) << y << "-" << m << "-" << dd << " " << ms;
            ASSERT_EQ(back, ms) << y << "-" << m << "-" << dd;
        }
    }
}

TEST(DateTime, DecodeEdges) {
    int32_t day = 0, ms = 0;
    // Before the epoch the fraction's magnitude is the time of day.
    EXPECT_DOUBLE_EQ(MakeDateTime(1899, 12, 29, 6 * 3600000), -1.25);
    ASSERT_TRUE(DecodeDateTime(-1.25, day, ms));
    EXPECT_EQ(day, -1);
    EXPECT_EQ(ms, 6 * 3600000);
    // NaN, infinity and values far outside the supported days are rejected. Both outputs are reset
    // to 0, even though they held 5 beforehand.
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(), -1e9, 3e6}) {
        day = ms = 5;
        EXPECT_FALSE(DecodeDateTime(bad, day, ms)) << bad;
        EXPECT_EQ(day, 0);
        EXPECT_EQ(ms, 0);
    }
    // The last millisecond of 2023 must pass through DateTimeOf and come back as the same day
    // number and 86399999 ms.
    SystemTime t;
    t.wYear = 2023;
    t.wMonth = 12;
    t.wDay = 31;
    t.wHour = 23;
    t.wMinute = 59;
    t.wSecond = 59;
    t.wMilliseconds = 999;
    ASSERT_TRUE(DecodeDateTime(DateTimeOf(t), day, ms));
    EXPECT_EQ(day, DayNumber(2023, 12, 31));
    EXPECT_EQ(ms, 86399999);
}

}  // namespace vt8
