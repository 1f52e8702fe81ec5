/*
 * Checks that element text files parse into a table sorted by a packed key, that lookups on the
 * table work, and that files load from disk. ParseElementTexts fills a T_TxtVar and returns counts
 * of faulty lines and of lines not taken. FindElement finds an index, which ElementText,
 * ElementColour and ElementType read; they return empty or zero outside the table.
 * ElementErrorReport turns a parse result into the user's text. LoadElementTexts reads either
 * encoding, replaces the program's table only on success and raises at most one notice.
 */
#include "core/display/element_texts.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>
#include <set>

#include "display_fixture.h"
#include "support/fake_clock.h"
#include "support/settings_fixtures.h"

namespace vt8 {
namespace {

using testing::DisplayTexts;

// Packs a key as the table stores it: tfk from bit 24 up, da in bits 16 to 23 and nr in the low
// bits, so Key(1, 2, 100) is 0x01020064.
constexpr uint32_t Key(uint32_t tfk, uint32_t da, uint32_t nr) { return tfk << 24 | da << 16 | nr; }

TEST(ElementTexts, RangeLineAddsOneEntryPerNumber) {
    T_TxtVar txt;
    // The range 100 - 102, with spaces round its numbers, yields one entry each for 100, 101 and
    // 102, all with the same text. The colour field 3-15 puts 3 in the low byte and 15 in the byte
    // above it, and the missing type field leaves typ 0.
    const ElementParseResult r =
        ParseElementTexts(DisplayTexts(), ';', "1;2; 100 - 102 ; 3-15 ; Valve  open ;\n", txt);
    EXPECT_EQ(r.faulty, 0);
    ASSERT_EQ(txt.anz, 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(txt.a[i].id, Key(1, 2, 100 + i));
        EXPECT_EQ(*txt.a[i].s0, " Valve  open ");  // the text as it stands
        EXPECT_EQ(txt.a[i].cl, 3 | 15 << 8);
        EXPECT_EQ(txt.a[i].typ, 0);
    }
}

TEST(ElementTexts, FileIsSortedSkipsCommentsAndKeepsDuplicateKeys) {
    T_TxtVar txt;
    const std::string file =
        "; comment line\r\n"
        "\r\n"
        "no separator here\r\n"
        "0;3;1023;0;Last;TP6B;ignored;fields\r\n"
        "0;0;5;;First;\r\n"
        "1;0;0;19;Tfk set;KS3\r\n"
        "0;0;5;7;Again\r\n"
        "0;1;20-18;;Backwards";
    // The seven entries are one each for Last, First, Tfk set and Again, plus three for 20-18,
    // read as 18 to 20. The comment line, the empty line and the line without a separator are
    // dropped without counting as faulty, and fields after the type are ignored.
    const ElementParseResult r = ParseElementTexts(DisplayTexts(), ';', file, txt);
    EXPECT_EQ(r.faulty, 0);
    ASSERT_EQ(txt.anz, 7);
    EXPECT_TRUE(std::is_sorted(txt.a.begin(), txt.a.end(), [](auto& x, auto& y) { return x.id < y.id; }));
    EXPECT_EQ(*txt.a[0].s0, "First");  // equal keys keep the file's order
    EXPECT_EQ(*txt.a[1].s0, "Again");
    EXPECT_EQ(txt.a[1].cl, 7);

    const int last = FindElement(txt, Key(0, 3, 1023));
    EXPECT_EQ(ElementText(txt, last), "Last");
    // TP6B reads as type 7 and KS3 as type 21; the colour field 19 on the KS3 line comes back from
    // ElementColour.
    EXPECT_EQ(ElementType(txt, last), 7);
    EXPECT_EQ(ElementType(txt, FindElement(txt, Key(1, 0, 0))), 21);
    EXPECT_EQ(ElementColour(txt, FindElement(txt, Key(1, 0, 0))), 19);
    EXPECT_EQ(ElementText(txt, FindElement(txt, Key(0, 1, 19))), "Backwards");
    EXPECT_EQ(FindElement(txt, Key(0, 0, 5)) / 2, 0);  // one of the two

    // A search that misses returns -1 and leaves in li the index of the last entry whose key lies
    // below the key sought, or -1 when there is none.
    EXPECT_EQ(FindElement(txt, Key(0, 1, 0)), -1);
    EXPECT_EQ(txt.li, 1);  // after the two entries of key 5
    EXPECT_EQ(FindElement(txt, 0), -1);
    EXPECT_EQ(txt.li, -1);
    // Indexes -1 and anz both lie outside the table: the text reads empty, and colour and type
    // read 0.
    EXPECT_EQ(ElementText(txt, -1), "");
    EXPECT_EQ(ElementText(txt, txt.anz), "");
    EXPECT_EQ(ElementColour(txt, -1), 0);
    EXPECT_EQ(ElementType(txt, 99), 0);

    // Clearing empties the table, so every later search misses.
    ClearElementTexts(txt);
    EXPECT_EQ(txt.anz, 0);
    EXPECT_EQ(FindElement(txt, Key(0, 0, 5)), -1);
}

TEST(ElementTexts, FaultyLinesAreSkippedAndCounted) {
    const char* faulty[] = {
        "2;0;1;;Tfk out of range",   "0;4;1;;kind out of range",    "0;0;1024;;number out of range",
        "0;0;5-1024;;range end",     "0;0;x;;not a number",         "0;0;;;empty number",
        "0;0;1;20;foreground 20",    "0;0;1;3-20;background 20",    "0;0;1;-;no colours",
        "0;0;1;;bad type;ZZ1",       "0;0;1;;type 18 of group 0;TP18", "-1;0;1;;negative",
        "0;0;1-;;open range",
    };
    for (const char* line : faulty) {
        T_TxtVar txt;
        const ElementParseResult r = ParseElementTexts(DisplayTexts(), ';', line, txt);
        EXPECT_EQ(r.faulty, 1) << line;
        EXPECT_EQ(txt.anz, 0) << line;
        EXPECT_EQ(r.lineList, "\r\nlines 1") << line;
    }
}

TEST(ElementTexts, ReportListsTheFirst201FaultyLines) {
    std::string file = "0;0;1;;good\n";
    for (int i = 0; i < 205; ++i) file += "0;9;1;;bad\n";
    T_TxtVar txt;
    const ElementParseResult r = ParseElementTexts(DisplayTexts(), ';', file, txt);
    EXPECT_EQ(r.faulty, 205);
    EXPECT_EQ(txt.anz, 1);
    std::string expected;
    for (int n = 1; n <= 201; ++n) expected += ((n - 1) % 10 == 0 ? "\r\nlines " : ",  ") + std::to_string(n + 1);
    EXPECT_EQ(r.lineList, expected);
    EXPECT_EQ(ElementErrorReport(DisplayTexts(), "plant.txt", r), "plant.txt: 205 faulty lines" + expected);
}

TEST(ElementTexts, LoadReadsEncodingsAndReportsOnce) {
    testing::TempDir dir;
    auto p = testing::DisplayProgram();
    test::FakeHost host;
    p->host = &host;

    // UTF-16 with a byte order mark, and a faulty line.
    const std::u16string text = u"0;1;7;;Pumpe \u00FCber;\r\n0;1;x;;bad\r\n";
    // Writes little-endian UTF-16: the FF FE mark, then each character's low byte before its high
    // byte, so the loader must detect the mark to read the file.
    std::string bytes = "\xFF\xFE";
    for (char16_t c : text) {
        bytes += static_cast<char>(c & 0xFF);
        bytes += static_cast<char>(c >> 8);
    }
    std::ofstream(dir / "plant.txt", std::ios::binary) << bytes;
    ASSERT_TRUE(LoadElementTexts(*p, dir / "plant.txt"));
    EXPECT_EQ(p->av.dtTxt, dir / "plant.txt");
    ASSERT_EQ(p->txt.anz, 1);
    EXPECT_EQ(*p->txt.a[0].s0, "Pumpe \u00FCber");
    ASSERT_EQ(host.notices.size(), 1u);
    EXPECT_EQ(host.notices[0].text, dir / "plant.txt" + ": 1 faulty lines\r\nlines 2");
    EXPECT_EQ(host.notices[0].symbol, NoticeSymbol::Error);
    EXPECT_EQ(host.notices[0].buttons, NoticeButtons::Ok);

    // Windows-1252 without a mark; no faulty line, no notice.
    std::ofstream(dir / "ansi.txt", std::ios::binary) << "0;1;8;;Schie\xDF" "er\n";
    ASSERT_TRUE(LoadElementTexts(*p, dir / "ansi.txt"));
    EXPECT_EQ(*p->txt.a[0].s0, "Schie\u00DFer");
    EXPECT_EQ(host.notices.size(), 1u);

    // A file that cannot be read keeps the table.
    EXPECT_FALSE(LoadElementTexts(*p, dir / "missing.txt"));
    EXPECT_FALSE(LoadElementTexts(*p, ""));
    EXPECT_FALSE(LoadElementTexts(*p, dir.dir()));
    EXPECT_EQ(p->txt.anz, 1);
    EXPECT_EQ(p->av.dtTxt, dir / "ansi.txt");
}

TEST(ElementTexts, AnyBytesNeverCrashTheLoader) {
    // The fixed seed makes the rounds repeatable. Even rounds use any byte; odd rounds draw from
    // digits, separators, type letters and the bytes of byte order marks.
    std::mt19937 rng(99);
    const std::string alphabet = "0123456789;-; \r\n\tTPKS6AB\xFF\xFE\xEF\xBB\xBF";
    for (int round = 0; round < 300; ++round) {
        std::string bytes(rng() % 400, '\0');
        for (char& c : bytes) c = round % 2 == 0 ? static_cast<char>(rng()) : alphabet[rng() % alphabet.size()];
        T_TxtVar txt;
        const ElementParseResult r = ParseElementTexts(DisplayTexts(), ';', bytes, txt);
        EXPECT_GE(r.faulty, 0);
        // Whatever the input, anz matches the vector, each number stays within 0 to 1023 and both
        // colour bytes stay within 0 to 19.
        EXPECT_EQ(static_cast<size_t>(txt.anz), txt.a.size());
        for (const T_Element& e : txt.a) {
            EXPECT_LE(e.id & 0xFFFF, 1023u);
            EXPECT_LE(e.cl & 0xFF, 19u);
            EXPECT_LE(e.cl >> 8, 19u);
        }
    }
}

TEST(ElementTexts, TableSizeIsBounded) {
    std::string file;
    // Each line fills 1024 entries, so kMaxElements / 1024 lines reach the limit and the three
    // after them are left out. With k full lines, the first line not taken is k + 1, which is
    // lines - 2.
    const int lines = static_cast<int>(kMaxElements / 1024) + 3;
    for (int i = 0; i < lines; ++i) file += "0;0;0-1023;;x\n";
    T_TxtVar txt;
    const ElementParseResult r = ParseElementTexts(DisplayTexts(), ';', file, txt);
    EXPECT_EQ(static_cast<size_t>(txt.anz), kMaxElements);
    // Sound lines past the limit are not faulty: the table is full, and the
    // report says so.
    EXPECT_EQ(r.faulty, 0);
    EXPECT_EQ(r.notTaken, 3);
    EXPECT_EQ(r.firstNotTaken, lines - 2);
    TextList texts = DisplayTexts();
    texts.resize(kElementTableFullText + 1);
    // The report fills the table-full text printf-style with the count of lines left out, the file
    // name and the first line left out.
    texts[kElementTableFullText] = "table full: %d lines of %s from line %d";
    EXPECT_EQ(ElementErrorReport(texts, "plant.txt", r),
              "table full: 3 lines of plant.txt from line " + std::to_string(lines - 2));
}

TEST(ElementTexts, LongTextsOverRangesAreHeldOnceAndTheirTotalIsBounded) {
    const std::string megabyte(1u << 20, 'x');
    std::string file;
    // Each line spreads a one-megabyte text over all 1024 numbers of one da. The text bound is
    // reached after lines - 2 lines, so the last two lines are left out.
    const int lines = static_cast<int>(kMaxElementTextBytes / megabyte.size()) + 2;
    for (int i = 0; i < lines; ++i) file += "0;" + std::to_string(i % 4) + ";0-1023;3;" + megabyte + ";\n";
    T_TxtVar txt;
    const ElementParseResult r = ParseElementTexts(DisplayTexts(), ';', file, txt);
    // The lines past the bound are left out: the table is full.
    EXPECT_EQ(r.faulty, 0);
    EXPECT_EQ(r.notTaken, 2);
    EXPECT_EQ(r.firstNotTaken, lines - 1);
    ASSERT_EQ(txt.anz, (lines - 2) * 1024);
    // One text per line, whatever its range.
    std::set<const std::string*> texts;
    // All entries of one range share one string object, so collecting the s0 pointers counts one
    // text per line taken.
    for (const T_Element& e : txt.a) texts.insert(e.s0.get());
    EXPECT_EQ(texts.size(), static_cast<size_t>(lines - 2));
    EXPECT_EQ(ElementText(txt, 5).size(), megabyte.size());
}

}  // namespace
}  // namespace vt8
