/*
 * Builds catalogue files in memory from numbered lines and checks what ParseCatalogue reports and
 * which texts it keeps, then exercises the lookup and helper functions on the loaded lists. A
 * parameterised table covers the load limits (at least 1000 texts, at most 3000) and the number
 * errors. Separate tests pin down the column rules of a line, the padding at number 18, reloads,
 * out-of-range lookups, the accepted encodings, files on disk, file name building, TextInt,
 * CommaText and the defaults of SpecialTexts.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "core/foundation/catalogue.h"

namespace vt8 {
namespace {

// Lines "nnnn  Text n" for n = from..to, CR LF terminated as on the original files.
std::string Numbered(int from, int to) {
    std::string s;
    char line[32];
    for (int n = from; n <= to; ++n) {
        // Four-digit number, two blanks, text from column 7: n = 7 gives "0007  Text 7\r\n", and
        // the longest line, for 2999, is 17 bytes, well inside the buffer.
        std::snprintf(line, sizeof line, "%04d  Text %d\r\n", n, n);
        s += line;
    }
    return s;
}

struct LoadCase {
    const char* name;
    std::string file;
    bool ok;
    std::string message;
    // Compared after the call whether it succeeded or not, so it also shows how far a failed parse
    // got.
    size_t count;  // texts kept
};

// Lets gtest print the case by its name instead of dumping the whole file string.
void PrintTo(const LoadCase& c, std::ostream* os) { *os << c.name; }

class CatalogueLoad : public testing::TestWithParam<LoadCase> {};

TEST_P(CatalogueLoad, ResultMessageAndKeptTexts) {
    const LoadCase& c = GetParam();
    // The "stale" entry must be gone afterwards: the Empty case expects 0 texts, so the list is
    // replaced, not appended to.
    TextList texts{"stale"};
    const CatalogueResult r = ParseCatalogue(c.file, "/opt/v/Vt8Text.usa", texts);
    EXPECT_EQ(r.ok, c.ok);
    EXPECT_EQ(r.message, c.message);
    EXPECT_EQ(texts.size(), c.count);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CatalogueLoad,
    testing::Values(
        LoadCase{"Complete", Numbered(0, 999), true, "", 1000},
        LoadCase{"StopsAt998", Numbered(0, 998), false,
                 "Program text file missing/wrong 1000\r\n/opt/v/Vt8Text.usa", 999},
        LoadCase{"Empty", "", false, "Program text file missing/wrong    1\r\n/opt/v/Vt8Text.usa", 0},
        // Comment and short lines still count as lines.
        LoadCase{"TooFewAfterComments", "; head\r\nshort\r\n" + Numbered(0, 2), false,
                 "Program text file missing/wrong    6\r\n/opt/v/Vt8Text.usa", 3},
        LoadCase{"LetterInNumber", Numbered(0, 4) + "00x5  oops\r\n" + Numbered(5, 999), false,
                 "Text number wrong, line:    6\r\n00x5  oops", 5},
        LoadCase{"TrailingBlankInNumber", Numbered(0, 4) + "5     oops\n", false,
                 "Text number wrong, line:    6\r\n5     oops", 5},
        LoadCase{"NumberAbove3000", "3001  far\n", false, "Text number wrong, line:    1\r\n3001  far", 0},
        LoadCase{"Jump", Numbered(0, 4) + "0007  seven\n", false,
                 "Line number jumps, line:    6\r\n0007  seven", 5},
        LoadCase{"Backwards", Numbered(0, 30) + "0017  again\n", false,
                 "Line number jumps, line:   32\r\n0017  again", 31},
        LoadCase{"NegativeNumber", "-001  minus\n", false, "Line number jumps, line:    1\r\n-001  minus", 0},
        LoadCase{"ExactlyMax", Numbered(0, 2999), true, "", 3000},
        LoadCase{"TooMany", Numbered(0, 2999) + "      one more\n", false,
                 "Too many lines, line: 3001\r\n      one more", 3000},
        LoadCase{"NumberedTooMany", Numbered(0, 2999) + "3000  one more\n", false,
                 "Too many lines, line: 3001\r\n3000  one more", 3000}),
    [](const testing::TestParamInfo<LoadCase>& param) { return std::string(param.param.name); });

// Loads lines placed before a complete filler so that the catalogue is valid.
TextList LoadWithFiller(const std::string& head, int firstFiller) {
    // The head supplies the low numbers and the filler runs up to 999, so the file just reaches
    // the 1000 texts a load needs.
    TextList texts;
    const CatalogueResult r = ParseCatalogue(head + Numbered(firstFiller, 999), "x", texts);
    EXPECT_TRUE(r.ok) << r.message;
    return texts;
}

TEST(Catalogue, LineRules) {
    // Columns 1 to 4 hold the number, a blank number means the next one, columns 5 and 6 are
    // skipped, and text starts at column 7. Only the last semicolon is cut ("two;semi;colons"
    // keeps "two;semi"), lines of six characters or fewer are dropped, and trailing blanks stay.
    const TextList t = LoadWithFiller(
        "0000  plain\n"
        "; a comment line\n"
        "0001  cut here;comment\n"
        "  02  two;semi;colons\n"
        "    xxnext without number\n"
        "0004\n"                          // too short: ignored
        "0004ABfields five and six skipped\r\n"
        "0005  \r\n"                      // six characters: ignored
        "0005  ;\n"
        "0006  ends with blanks  \r\n",
        7);
    EXPECT_EQ(t[0], "plain");
    EXPECT_EQ(t[1], "cut here");
    EXPECT_EQ(t[2], "two;semi");
    EXPECT_EQ(t[3], "next without number");
    EXPECT_EQ(t[4], "fields five and six skipped");
    EXPECT_EQ(t[5], "");
    EXPECT_EQ(t[6], "ends with blanks  ");
}

TEST(Catalogue, NumberEighteenPadsOnlyWhenShort) {
    // 0..10 then 18 leaves 11..17 empty; the second 0018 is already past 18 and just becomes text
    // 19.
    const TextList t = LoadWithFiller(Numbered(0, 10) + "0018  eighteen\n0018  nineteen\n", 20);
    for (int n = 11; n <= 17; ++n) EXPECT_EQ(t[n], "") << n;
    EXPECT_EQ(t[18], "eighteen");
    EXPECT_EQ(t[19], "nineteen");
}

TEST(Catalogue, KeepsOnlyTheNewFileAfterAReload) {
    // The second file fails at its fifth line, and the 1501 texts of the first load are not kept
    // beside its four.
    TextList texts;
    ASSERT_TRUE(ParseCatalogue(Numbered(0, 1500), "a", texts).ok);
    EXPECT_FALSE(ParseCatalogue(Numbered(0, 3) + "0009  x\n", "b", texts).ok);
    EXPECT_EQ(texts.size(), 4u);
}

TEST(Catalogue, LookupNeverFails) {
    // Negative, past-the-end and empty-list lookups all give an empty string instead of failing.
    const TextList t = LoadWithFiller("", 0);
    EXPECT_EQ(Txt(t, 999), "Text 999");
    EXPECT_EQ(Txt(t, -1), "");
    EXPECT_EQ(Txt(t, 1000), "");
    EXPECT_EQ(Txt(t, 5000), "");
    EXPECT_EQ(Txt(TextList{}, 0), "");
}

// Characters are counted after decoding, so the fields of a line hold the same
// text in every encoding.
TEST(Catalogue, EncodingsAndByteOrderMarks) {
    // Ä and Ö fill columns 5 and 6 as one character each, so "Grüße" begins at column 7 and ";x"
    // is cut, in every variant below.
    const std::string head = "0000ÄÖGrüße;x\r\n0001  €\r\n";  // UTF-8 source
    auto utf16 = [](const std::u16string& s, bool big) {
        std::string out = big ? "\xFE\xFF" : "\xFF\xFE";
        for (char16_t c : s) {
            // Each code unit is split into two bytes in the order its byte order mark announces.
            const char hi = static_cast<char>(c >> 8), lo = static_cast<char>(c & 0xFF);
            out += big ? std::string{hi, lo} : std::string{lo, hi};
        }
        return out;
    };
    std::u16string body16 = u"0000ÄÖGrüße;x\r\n0001  €\r\n";
    // Numbered yields only ASCII, so widening it byte by byte gives the same UTF-16 text.
    for (char c : Numbered(2, 999)) body16 += static_cast<char16_t>(c);
    const std::string variants[] = {
        head + Numbered(2, 999),
        "\xEF\xBB\xBF" + head + Numbered(2, 999),
        std::string("0000\xC4\xD6Gr\xFC\xDF" "e;x\r\n0001  \x80\r\n") + Numbered(2, 999),  // Windows-1252
        utf16(body16, false),
        utf16(body16, true),
    };
    for (const std::string& file : variants) {
        TextList t;
        const CatalogueResult r = ParseCatalogue(file, "f", t);
        ASSERT_TRUE(r.ok) << r.message;
        EXPECT_EQ(t[0], "Grüße");
        EXPECT_EQ(t[1], "€");
    }
}

TEST(Catalogue, FilesOnDisk) {
    const std::filesystem::path dir = testing::TempDir();
    const std::string path = (dir / "Vt8Text.ger").string();
    {
        std::ofstream out(path, std::ios::binary);
        out << Numbered(0, 999);
    }
    TextList texts;
    EXPECT_TRUE(LoadCatalogueFile(path, texts).ok);
    EXPECT_EQ(texts.size(), 1000u);

    const std::string missing = (dir / "nowhere" / "Vt8Text.usa").string();
    const CatalogueResult r = LoadCatalogueFile(missing, texts);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.message, "Program text file missing/wrong    1\r\n" + missing);
    EXPECT_TRUE(texts.empty());
    // A directory cannot be read as a file either.
    EXPECT_FALSE(LoadCatalogueFile(dir.string(), texts).ok);
}

TEST(Catalogue, FileNames) {
    // A slash is added only when the directory lacks one; 0 picks the German file, 1 the English
    // one.
    EXPECT_EQ(CatalogueFileName("/usr/share/vantor8/", 0), "/usr/share/vantor8/Vt8Text.ger");
    EXPECT_EQ(CatalogueFileName("/usr/share/vantor8", 1), "/usr/share/vantor8/Vt8Text.usa");
    EXPECT_EQ(CatalogueFileName("", 0), "Vt8Text.ger");
}

TEST(Catalogue, TextInt) {
    // Blanks around the number are accepted, while a trailing letter, an empty text, a value
    // beyond int or an index past the list all give the fallback.
    const TextList t{"12", " 9600 ", "-3", "12a", "", "99999999999"};
    EXPECT_EQ(TextInt(t, 0, -1), 12);
    EXPECT_EQ(TextInt(t, 1, -1), 9600);
    EXPECT_EQ(TextInt(t, 2, -1), -3);
    EXPECT_EQ(TextInt(t, 3, -1), -1);
    EXPECT_EQ(TextInt(t, 4, -1), -1);
    EXPECT_EQ(TextInt(t, 5, -1), -1);  // out of range
    EXPECT_EQ(TextInt(t, 77, 42), 42);
}

TEST(Catalogue, CommaText) {
    using V = std::vector<std::string>;
    EXPECT_EQ(CommaText(""), V{});
    EXPECT_EQ(CommaText("   "), V{});
    EXPECT_EQ(CommaText("a,b c"), (V{"a", "b", "c"}));
    EXPECT_EQ(CommaText(" a , b "), (V{"a", "b"}));
    EXPECT_EQ(CommaText("a,,b"), (V{"a", "", "b"}));
    EXPECT_EQ(CommaText("a,"), (V{"a", ""}));
    // Quotes keep commas and blanks inside an item, a doubled quote stands for one, and an
    // unclosed quote runs to the end.
    EXPECT_EQ(CommaText(R"("x, y",z "say ""hi""")"), (V{"x, y", "z", R"(say "hi")"}));
    EXPECT_EQ(CommaText(R"("open end)"), (V{"open end"}));
    EXPECT_EQ(CommaText("Größe,Maß"), (V{"Größe", "Maß"}));
}

TEST(Catalogue, SpecialTexts) {
    // Sized so that every index read below, up to 1172, exists.
    TextList t(1200);
    t[25] = "#hex";
    t[27] = "-X";
    t[1172] = ";";
    t[1163] = "help/vantor8.html";
    CatalogueSpecials sp = SpecialTexts(t, "/opt/v/");
    EXPECT_EQ(sp.khex, '#');
    EXPECT_EQ(sp.bitz[0], '-');
    EXPECT_EQ(sp.bitz[1], 'X');
    EXPECT_EQ(sp.tz, ';');
    // The help file is the directory joined to text 1163 exactly as given, with no separator
    // added.
    EXPECT_EQ(sp.helpFile, "/opt/v/help/vantor8.html");

    // Empty, too short, blank or non-ASCII texts keep the defaults.
    t[25] = "";
    t[27] = "0";
    t[1172] = " ";
    t[1163] = "";
    sp = SpecialTexts(t, "/opt/v/");
    EXPECT_EQ(sp.khex, '$');
    EXPECT_EQ(sp.bitz[0], '0');
    EXPECT_EQ(sp.bitz[1], '1');
    EXPECT_EQ(sp.tz, ',');
    EXPECT_EQ(sp.helpFile, "");
    t[25] = "§";
    // Non-ASCII characters are rejected on their own: "§" keeps the default '$', and the second
    // character of "o●" keeps the default '1'.
    t[27] = "o●";
    EXPECT_EQ(SpecialTexts(t, "").khex, '$');
    EXPECT_EQ(SpecialTexts(t, "").bitz[1], '1');
    EXPECT_EQ(SpecialTexts(TextList{}, "").tz, ',');
}

}  // namespace
}  // namespace vt8
