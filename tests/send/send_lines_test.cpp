/*
 * Tests for the text lines that store send definitions. A header line carries a definition and a
 * row line carries one object, which may also come from a log export line. A payload line carries
 * the bytes, and whole list and telegram files are built from these lines. Readers take a line
 * whole or not at all. Some fields are lenient: an out-of-range system number or byte becomes 0.
 * Lists keep at most 400 rows, files are stored as Windows-1252 with CRLF line breaks, and any
 * bytes fed to the readers leave the lengths in range.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <random>

#include "core/foundation/conversions.h"
#include "core/send/send_lines.h"
#include "core/send/send_objects.h"
#include "send/send_fixtures.h"
#include "support/settings_fixtures.h"

namespace vt8 {

namespace {

using testing::MakeProgram;
using testing::Row;
using testing::TempDir;

// Only the separator matters for these tests; every other field keeps its zero value.
T_AllgVar Av() {
    T_AllgVar av{};
    av.tz = ';';
    return av;
}

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

bool Same(const T_SeObj& a, const T_SeObj& b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// A header with each field at the highest value the readers accept and a name with a non-ASCII
// character, so a round trip covers the limits and the encoding.
T_SeDef SampleHeader() {
    T_SeDef d{};
    Utf8ToShortString("Zähler 3", d.bez, sizeof d.bez);
    d.anst = 4;
    d.min = 257;
    d.anstTNr = 1023;
    d.anstDa = 3;
    d.anstByte = 255;
    d.anzT = 100000;
    d.send = 4;
    d.anzO = 1000000;
    d.wzt = 1000000;
    d.obj = Row(1, 79, 777);
    d.obj.da = 1;
    d.obj.sys = 7;
    d.obj.lg = 6;
    d.stNr = 15;
    d.tge = 1;
    d.tfk = 31;
    d.ueb = 1;
    return d;
}

}  // namespace

TEST(SendLines, AHeaderLineReadsBackEveryField) {
    const T_AllgVar av = Av();
    const T_SeDef d = SampleHeader();
    const std::string line = HeaderLine(av, d);
    // Nineteen fields in a fixed order, each followed by the separator. The name is written in
    // UTF-8.
    EXPECT_EQ(line, "Zähler 3;4;257;1023;3;255;100000;4;1000000;1000000;79;15;1;31;1;1;7;777;6;");
    T_SeDef r{};
    ASSERT_TRUE(ReadHeaderLine(av, line, r));
    EXPECT_EQ(HeaderLine(av, r), line);
    // The header line does not carry the object's active flag, so it stays 0 after reading.
    EXPECT_EQ(r.obj.akt, 0);  // the row fields come from the row line
}

TEST(SendLines, AHeaderLineIsTakenWholeOrNotAtAll) {
    const T_AllgVar av = Av();
    const std::string good = HeaderLine(av, SampleHeader());
    struct Case {
        const char* name;
        std::string line;
    };
    const Case cases[] = {
        {"11 separators", "a;0;0;0;0;0;0;2;0;0;0;0;"},
        {"pause above the editors' limit", "a;0;0;0;0;0;0;2;0;1000001;0;0;0;0;0;0;0;0;0;"},
        {"minute 258", "a;0;258;0;0;0;0;2;0;0;0;0;0;0;0;0;0;0;0;"},
        {"sender 5", "a;0;0;0;0;0;0;5;0;0;0;0;0;0;0;0;0;0;0;"},
        {"type 80", "a;0;0;0;0;0;0;2;0;0;80;0;0;0;0;0;0;0;0;"},
        {"station index 16", "a;0;0;0;0;0;0;2;0;0;0;16;0;0;0;0;0;0;0;"},
        {"last field missing", "a;0;0;0;0;0;0;2;0;0;0;0;0;0;0;0;0;0;"},
        {"not a number", "a;0;0;0;0;x;0;2;0;0;0;0;0;0;0;0;0;0;0;"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        T_SeDef d = SampleHeader();
        EXPECT_FALSE(ReadHeaderLine(av, c.line, d));
        // d started as SampleHeader, and after each refused line it still formats to the same
        // text, so a refusal writes no field.
        EXPECT_EQ(HeaderLine(av, d), good);
    }
}

TEST(SendLines, ANameWithASeparatorStaysReadable) {
    const T_AllgVar av = Av();
    T_SeDef d = SampleHeader();
    Utf8ToShortString("a;b", d.bez, sizeof d.bez);
    const std::string line = HeaderLine(av, d);
    // A separator inside the name is written as a space, so the line still splits into the right
    // fields.
    EXPECT_EQ(line.substr(0, 4), "a b;");
    T_SeDef r{};
    EXPECT_TRUE(ReadHeaderLine(av, line, r));
    // A long name is cut to 27 characters.
    EXPECT_TRUE(ReadHeaderLine(av, std::string(40, 'x') + line.substr(3), r));
    EXPECT_EQ(r.bez[0], 27);
}

TEST(SendLines, RowLines) {
    const T_AllgVar av = Av();
    T_SeObj row = Row(1, 12, 513, 0x11);
    row.da = 3;
    row.sys = 5;
    row.lg = 2;
    row.b[8] = 0xFF;
    // Fields: active flag, type, data kind, system, number, length, then the nine bytes. b[0] =
    // 0x11 is written as 17 and b[8] as 255.
    EXPECT_EQ(RowLine(av, row), "1;12;3;5;513;2;17;250;62;0;5;0;0;0;255;");
    const auto back = ReadRowLine(av, 0, RowLine(av, row));
    ASSERT_TRUE(back);
    EXPECT_TRUE(Same(*back, row));

    struct Case {
        const char* name;
        const char* line;
        bool yields;
        int sys, b1;
    };
    const Case cases[] = {
        {"15 separators", "1;12;3;5;513;2;1;2;3;4;5;6;7;8;9;", true, 5, 1},
        {"16 separators", "0;0;0;0;0;0;1;2;3;4;5;6;7;8;9;x;", true, 0, 1},
        {"14 separators", "1;12;3;5;513;2;1;2;3;4;5;6;7;8;9", false, 0, 0},
        {"type 77", "1;77;3;5;513;2;1;2;3;4;5;6;7;8;9;", false, 0, 0},
        {"no type", "1;-1;3;5;513;2;1;2;3;4;5;6;7;8;9;", true, 5, 1},
        {"active 2", "2;12;3;5;513;2;1;2;3;4;5;6;7;8;9;", false, 0, 0},
        {"data kind 4", "1;12;4;5;513;2;1;2;3;4;5;6;7;8;9;", false, 0, 0},
        {"number 1024", "1;12;3;5;1024;2;1;2;3;4;5;6;7;8;9;", false, 0, 0},
        {"length 8", "1;12;3;5;513;8;1;2;3;4;5;6;7;8;9;", false, 0, 0},
        {"system 9 is taken as 0", "1;12;3;9;513;2;1;2;3;4;5;6;7;8;9;", true, 0, 1},
        {"byte 300 is taken as 0", "1;12;3;5;513;2;300;2;3;4;5;6;7;8;9;", true, 5, 0},
        {"empty", "", false, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto o = ReadRowLine(av, 0, c.line);
        ASSERT_EQ(o.has_value(), c.yields);
        if (!o) continue;
        EXPECT_EQ(o->sys, c.sys);
        EXPECT_EQ(o->b[0], c.b1);
    }
}

TEST(SendLines, ExportLinesOfTheLogAreReadAsActiveRows) {
    const T_AllgVar av = Av();
    // nr, direction, date, time, ms, kind, status, Tge, station, Da, Ueb,
    // Tfk, Sys, Lg, TelNr, data bytes
    const std::string line = "17;E1;12.03.2024;10:11:12;345;3;OK;0;1;2;0;0;6;2;600;85;1;2;";
    const auto o = ReadRowLine(av, 0, line);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->akt, 1);
    EXPECT_EQ(o->da, 2);
    EXPECT_EQ(o->sys, 6);
    EXPECT_EQ(o->lg, 2);
    EXPECT_EQ(o->tnr, 600);
    // Data kind 2 with Tfk 0 and length class 2 maps to type 22.
    EXPECT_EQ(o->typ, 22);  // data kind 2, no sequence number, length class 2
    const uint8_t bytes[9] = {85, 1, 2, 0, 0, 0, 0, 0, 0};
    EXPECT_EQ(std::memcmp(o->b, bytes, 9), 0);

    // No type for data kind 1 with sequence number and length class 1.
    const auto none = ReadRowLine(av, 0, "1;E1;d;t;0;3;OK;0;1;1;0;4;0;1;5;300;7;");
    ASSERT_TRUE(none);
    EXPECT_EQ(none->typ, -1);
    EXPECT_EQ(none->b[0], 0);  // 300 is no byte
    const auto back = ReadRowLine(av, 0, RowLine(av, *none));
    ASSERT_TRUE(back);
    EXPECT_TRUE(Same(*back, *none));

    // Number 1024 and Tfk 32 are out of range and refuse the export line.
    EXPECT_FALSE(ReadRowLine(av, 0, "1;E1;d;t;0;3;OK;0;1;2;0;0;0;2;1024;1;"));
    EXPECT_FALSE(ReadRowLine(av, 0, "1;E1;d;t;0;3;OK;0;1;2;0;32;0;2;600;1;"));
}

TEST(SendLines, PayloadLines) {
    const T_AllgVar av = Av();
    T_SeTe te{};
    te.def.obj.typ = 5;
    te.daten[2] = 0xEE;
    // A count of 300 refuses the line and anz stays 0. A count of 3 with only two bytes sets anz
    // to 3 and leaves daten[2] as it was.
    EXPECT_FALSE(ReadPayloadLine(av, "300;1;2;", te));
    EXPECT_EQ(te.anz, 0);
    EXPECT_TRUE(ReadPayloadLine(av, "3;1;2;", te));
    EXPECT_EQ(te.anz, 3);
    EXPECT_EQ(te.daten[0], 1);
    EXPECT_EQ(te.daten[1], 2);
    EXPECT_EQ(te.daten[2], 0xEE);
    // Reading stops at 256, so daten[1] keeps its earlier 2 and the call still succeeds.
    EXPECT_TRUE(ReadPayloadLine(av, "4;9;256;7;", te));  // stops at the first non-byte
    EXPECT_EQ(te.daten[0], 9);
    EXPECT_EQ(te.daten[1], 2);
}

TEST(SendLines, EveryFreePayloadSurvivesItsLine) {
    const T_AllgVar av = Av();
    struct Case {
        int typ, anz, bytes;
    };
    // How many bytes a count needs depends on the type. For 77 and 78 the count is in bits,
    // rounded up (9 bits → 2 bytes, 2112 → 264). For 79 each unit takes two bytes (125 → 250).
    // Other types use one byte per unit.
    const Case cases[] = {{77, 2112, 264}, {77, 9, 2}, {78, 2112, 264}, {79, 125, 250}, {79, 3, 6}, {10, 3, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "type " << c.typ << " anz " << c.anz);
        T_SeTe te{};
        te.def.obj.typ = static_cast<int8_t>(c.typ);
        te.anz = c.anz;
        for (int i = 0; i < 264; ++i) te.daten[i] = static_cast<uint8_t>(i + 1);
        const std::string line = PayloadLine(av, te);
        EXPECT_EQ(CountSeparators(av, line), 1 + c.bytes);
        T_SeTe back{};
        back.def.obj.typ = te.def.obj.typ;
        ASSERT_TRUE(ReadPayloadLine(av, line, back));
        EXPECT_EQ(back.anz, c.anz);
        EXPECT_EQ(std::memcmp(back.daten, te.daten, static_cast<size_t>(c.bytes)), 0);
    }
}

TEST(SendLines, ListFilesHoldRowsUpToTheLastOneInUse) {
    auto p = MakeProgram();
    T_SeLi& li = p->seLi.li[0];
    for (int r = 0; r < 4; ++r) li.objs[r] = Row(r % 2, 12 + r, 600 + r);
    // Header plus rows up to the last non-empty one, inactive rows included: 4 rows give 5 lines.
    // A row in use at index 399 gives 401 lines.
    EXPECT_EQ(ListFileLines(p->av, li).size(), 5u);
    EXPECT_EQ(ListFileLines(p->av, p->seLi.li[1]).size(), 2u);
    li.objs[399] = Row(1, 3, 3);
    EXPECT_EQ(ListFileLines(p->av, li).size(), 401u);
}

TEST(SendLines, ListFilesReadBackThroughTheDisk) {
    TempDir dir;
    auto p = MakeProgram();
    T_SeLi li = p->seLi.li[2];
    li.def = SampleHeader();
    li.def.obj = Row(0, 5, 5);
    for (int r = 0; r < 30; ++r) li.objs[r] = Row(r % 2, r % 77, r * 30, static_cast<uint8_t>(r));
    // The file is written in Windows-1252 ('ä' becomes 0xE4) with CRLF line breaks.
    ASSERT_TRUE(WriteListFile(p->av, dir / "l.sl8", li));
    const std::string bytes = FileBytes(dir / "l.sl8");
    EXPECT_EQ(bytes.substr(0, 9), "Z\xE4hler 3;");  // Windows-1252 on disk
    EXPECT_NE(bytes.find("\r\n"), std::string::npos);

    T_SeLi back = p->seLi.li[5];
    // back is filled with non-empty rows first, so the equal comparison shows that reading
    // replaces all 400 rows, not only the 30 in the file.
    for (T_SeObj& o : back.objs) o = Row(1, 1, 1);
    ASSERT_TRUE(ReadListFile(p->av, 0, dir / "l.sl8", back));
    EXPECT_EQ(HeaderLine(p->av, back.def), HeaderLine(p->av, li.def));
    EXPECT_EQ(std::memcmp(back.objs, li.objs, sizeof li.objs), 0);
}

TEST(SendLines, ListLinesSkipWhatIsNoRowAndStopAfter400Rows) {
    const T_AllgVar av = Av();
    T_SeLi li{};
    const std::string header = HeaderLine(av, SampleHeader());
    // The "rubbish" line is skipped without leaving a gap: the next valid row goes to index 1, and
    // index 2 stays empty.
    ASSERT_TRUE(ReadListLines(av, 0, {header, "1;12;1;0;1;2;0;0;0;0;0;0;0;0;0;", "rubbish",
                                      "0;1;1;0;2;2;0;0;0;0;0;0;0;0;0;"},
                              li));
    EXPECT_EQ(li.objs[0].tnr, 1);
    EXPECT_EQ(li.objs[1].tnr, 2);
    EXPECT_TRUE(IsEmptyRow(li.objs[2]));

    std::vector<std::string> lines{header};
    // Of 420 row lines only the first 400 are taken, so the last row holds number 399.
    for (int r = 0; r < 420; ++r) lines.push_back("1;12;1;0;" + std::to_string(r) + ";2;0;0;0;0;0;0;0;0;0;");
    ASSERT_TRUE(ReadListLines(av, 0, lines, li));
    EXPECT_EQ(li.objs[399].tnr, 399);

    T_SeLi untouched = li;
    // A header with no row line is refused and the list stays unchanged.
    EXPECT_FALSE(ReadListLines(av, 0, {header}, li));
    EXPECT_EQ(std::memcmp(&li, &untouched, sizeof li), 0);
}

TEST(SendLines, TelegramFilesReadBackThroughTheDisk) {
    TempDir dir;
    auto p = MakeProgram();
    T_SeTe te = p->seTe.te[3];
    te.def = SampleHeader();
    te.def.obj = Row(1, 16, 1016, 0x87);
    te.anz = 5;
    for (int i = 0; i < 5; ++i) te.daten[i] = static_cast<uint8_t>(0xA0 + i);
    ASSERT_TRUE(WriteTelegramFile(p->av, dir / "t.st8", te));
    // A telegram file has three lines: header, row and payload.
    EXPECT_EQ(TextLines(FileBytes(dir / "t.st8")).size(), 3u);

    T_SeTe back = p->seTe.te[0];
    ASSERT_TRUE(ReadTelegramFile(p->av, 0, dir / "t.st8", back));
    EXPECT_EQ(std::memcmp(&back.def, &te.def, sizeof te.def), 0);
    EXPECT_EQ(back.anz, 5);
    EXPECT_EQ(std::memcmp(back.daten, te.daten, 5), 0);

    // Fewer than three lines, or no file: nothing changes.
    T_SeTe untouched = back;
    EXPECT_FALSE(ReadTelegramLines(p->av, 0, {"a", "b"}, back));
    EXPECT_FALSE(ReadTelegramFile(p->av, 0, dir / "none.st8", back));
    EXPECT_EQ(std::memcmp(&back, &untouched, sizeof back), 0);
}

TEST(SendLines, TextLinesSplitAtEveryKindOfLineBreak) {
    // CRLF, LF and CR each end a line. Blank lines in the middle are kept, a final break adds no
    // empty line, and an empty text gives no lines.
    EXPECT_EQ(TextLines("a\r\nb\nc\rd\r\n"), (std::vector<std::string>{"a", "b", "c", "d"}));
    EXPECT_EQ(TextLines("a\n\nb"), (std::vector<std::string>{"a", "", "b"}));
    EXPECT_EQ(TextLines(""), std::vector<std::string>{});
    // A UTF-8 byte order mark is dropped. Text that is not valid UTF-8 is taken as Windows-1252
    // and converted, so 0xE4 becomes the two bytes C3 A4.
    EXPECT_EQ(TextLines("\xEF\xBB\xBFx\xC3\xA4"), std::vector<std::string>{"x\xC3\xA4"});
    EXPECT_EQ(TextLines("Z\xE4"), std::vector<std::string>{"Z\xC3\xA4"});
}

TEST(SendLines, AnyBytesNeverCrashTheTextReaders) {
    auto p = MakeProgram();
    std::mt19937 rng(99);
    // Even rounds draw from characters that form plausible lines, weighted toward separators. Odd
    // rounds use any byte.
    const std::string alphabet = "0123456789;;;;;;-$ \r\nxE";
    for (int round = 0; round < 400; ++round) {
        std::string bytes(rng() % 600, '\0');
        for (char& c : bytes)
            c = round % 2 ? static_cast<char>(rng()) : alphabet[rng() % alphabet.size()];
        const std::vector<std::string> lines = TextLines(bytes);
        T_SeTe te = p->seTe.te[round % 12];
        // Types 77..79 make the payload reader use each of the special count rules above.
        te.def.obj.typ = static_cast<int8_t>(77 + round % 3);
        ReadTelegramLines(p->av, 0, lines, te);
        ASSERT_GE(te.anz, 0);
        ASSERT_LE(te.anz, 2112);
        T_SeLi& li = p->seLi.li[round % 12];
        ReadListLines(p->av, 1, lines, li);
        // Whatever the input, a payload length stays in 0..2112 and no row length exceeds 7.
        for (const T_SeObj& o : li.objs) ASSERT_LE(o.lg, 7);
    }
}

}  // namespace vt8
