/*
 * Checks how log entries become display lines. Lines renders an entry through the shared display
 * program, and CountTelLines must give the same count without rendering. PrepareTelOutput followed
 * by NextTelLine yields each line with its colour pair. einst.zeit adds a heading line with
 * number, time and status, and einst.format chooses decoded, dump, bit or export output.
 * p->ta.dtalt carries the last heading's time from call to call, so tests that want no time
 * difference set it to 0 first.
 */
#include "core/display/telegram_formatter.h"

#include <gtest/gtest.h>

#include <random>

#include "core/display/port_event_record.h"
#include "core/foundation/shared_routines.h"
#include "display_fixture.h"

namespace vt8 {
namespace {

using testing::At;
using testing::Entry;
using testing::DisplayProgram;
using testing::Lines;
using testing::LineFrame;
using testing::Tel;
using testing::TelBytes;
using V = std::vector<std::string>;

// Station 5, spontaneous, telegram number 600, 16 data bits A5 3C.
const Tel kTel{.st = 5, .da = 1, .tnr = 600, .lg = 0, .data = {0xA5, 0x3C}};
// The default decoded line of kTel: direction E1, station 5, number 600, spo, then each data byte
// in two groups of four bits, A5 as 1010 0101 and 3C as 0011 1100.
const std::string kDecoded = "E1    -  5  600 spo -  0  0 0   1010 0101   0011 1100";
// The heading prefix of the default entry: number 7, then the time with its milliseconds after a
// comma.
const std::string kNumberAndTime = " 7               10:20:30,456";
// The frame 68 06 06 68 05 40 58 02 A5 3C 80 16 as a dump line.
const std::string kDump = "E1   1-12:  68 06 06 68  05 40 58 02  A5 3C 80 16" + std::string(15, ' ') +
                          "h..h.@X.\u00A5<\u20AC." + std::string(6, ' ');

TEST(TelegramFormatter, SoundTelegramShowsOnlyItsDecodedLineWithoutTimeColumn) {
    auto p = DisplayProgram();
    for (bool withStation : {true, false}) {
        // Without a station byte the station column stays blank and the other columns keep their
        // places. No heading is drawn while zeit is off, so the count is 1.
        const T_Telegramm te = LineFrame(*p, 1, TelBytes(kTel, withStation), withStation);
        const std::string expected = withStation ? kDecoded : "E1    -     600 spo -  0  0 0   1010 0101   0011 1100";
        EXPECT_EQ(Lines(*p, te), V{expected}) << withStation;
        EXPECT_EQ(CountTelLines(p->ap, p->einst, te), 1);
    }
}

TEST(TelegramFormatter, TimeColumnAddsHeadingWithStatusAndTypeName) {
    auto p = DisplayProgram();
    p->einst.zeit = true;
    const T_Telegramm te = LineFrame(*p, 1, TelBytes(kTel));
    // With zeit on, a heading with status text and type name comes above the unchanged decoded
    // line, giving two lines.
    EXPECT_EQ(Lines(*p, te), (V{kNumberAndTime + "  ok  Type24", kDecoded}));
    EXPECT_EQ(CountTelLines(p->ap, p->einst, te), 2);
}

TEST(TelegramFormatter, ErroredFramesGetHeadingInErrorColours) {
    auto p = DisplayProgram();
    T_Telegramm te = LineFrame(*p, 1, TelBytes(kTel));
    // A frame whose structure held is still decoded ...
    te.stat = 28;
    EXPECT_EQ(Lines(*p, te), (V{kNumberAndTime + "  checksum error  Type24", kDecoded}));
    T_TeleAusgabe ta;
    PrepareTelOutput(*p, ta, te, 1);
    // A checksum error keeps the decoded data line. Its heading takes the colour pair fi[5]
    // instead of the direction's.
    EXPECT_EQ(NextTelLine(*p, ta).cl.wd, p->einst.farb.fi[5].wd);
    // ... below 12 it is shown as bytes in every format.
    te.stat = 10;
    te.typi = 0;
    // Clears the previous heading time, so this heading, which has the same time as the last one,
    // shows no d= difference.
    p->ta.dtalt = 0;
    // Unclassified: the place of the name stays.
    EXPECT_EQ(Lines(*p, te), (V{kNumberAndTime + "  end byte missing  ", kDump}));
    // The count agrees with the rendering: one heading and one dump line of twelve bytes.
    EXPECT_EQ(CountTelLines(p->ap, p->einst, te), 2);
}

TEST(TelegramFormatter, LinesCarryTheDirectionsColourPair) {
    auto p = DisplayProgram();
    for (uint8_t ek = 1; ek <= 4; ++ek) {
        T_TeleAusgabe ta;
        PrepareTelOutput(*p, ta, LineFrame(*p, ek, TelBytes(kTel)), 1);
        // Direction ek selects the colour pair fi[ek - 1], from fi[0] for ek 1 to fi[3] for ek 4.
        EXPECT_EQ(NextTelLine(*p, ta).cl.wd, p->einst.farb.fi[ek - 1].wd);
    }
}

TEST(TelegramFormatter, NumbersCountFromTheOldestEntryKept) {
    auto p = DisplayProgram();
    p->einst.zeit = true;
    T_Telegramm te = LineFrame(*p, 1, TelBytes(kTel));
    te.nr = 12345;
    // The shown number counts from the oldest entry kept: 12345 - 2346 + 1 = 10000, with a comma
    // between thousands. Under language 0, 12345 counted from 1 prints as 12.345.
    EXPECT_EQ(Lines(*p, te, 2346).front().substr(0, 17), "10,000           ");
    p->einst.sprache = 0;
    EXPECT_EQ(Lines(*p, te, 1).front().substr(0, 17), "12.345           ");
}

TEST(TelegramFormatter, HeadingsShowTheTimeSinceThePreviousHeading) {
    auto p = DisplayProgram();
    p->einst.zeit = true;
    T_Telegramm first = LineFrame(*p, 1, TelBytes(kTel));
    T_Telegramm second = first;
    // The second heading shows 10:20:32,006 - 10:20:30,456 = 1.550 s since the first.
    second.dt = At(10, 20, 32, 6);
    T_Telegramm message = Entry(54, 4, 0);
    message.dt = At(10, 20, 33, 0);
    SetShortString(message.s0, sizeof message.s0, "hi");
    T_Telegramm third = first;
    third.dt = At(10, 20, 33, 250);

    EXPECT_EQ(Lines(*p, first).front(), kNumberAndTime + "  ok  Type24");
    EXPECT_EQ(Lines(*p, second).front(), " 7               10:20:32,006  d=1.550s  ok  Type24");
    // Event entries show no difference but count as the previous heading.
    EXPECT_EQ(Lines(*p, message).front(), " 7               10:20:33,000  --  hi");
    // The third heading measures from the message at 10:20:33,000, not from the second telegram:
    // 0.250 s.
    EXPECT_EQ(Lines(*p, third).front(), " 7               10:20:33,250  d=0.250s  ok  Type24");
    // A rebuild starts again without a difference.
    p->ta.dtalt = 0;
    EXPECT_EQ(Lines(*p, first).front(), kNumberAndTime + "  ok  Type24");
}

TEST(TelegramFormatter, ShortTelegramsShowTheirCode) {
    auto p = DisplayProgram();
    // Variable frame of header length: 68 02 02 68 h0 h1 cs 16.
    const T_Telegramm code7 = LineFrame(*p, 3, {0x85, 0x03});
    // A frame carrying only its two header bytes prints its station and code, here 5 and 7, with
    // the code repeated after K.
    EXPECT_EQ(Lines(*p, code7), V{"E2       5    7 K7"});
    const T_Telegramm code0 = LineFrame(*p, 3, {0x05, 0x00});
    // Code 0 is marked as not broadcast.
    EXPECT_EQ(Lines(*p, code0), V{"E2       5    0 K0 (not broadcast)"});

    // Accepted fixed frame in direct mode: 10 h0 h1 cs 16.
    T_Telegramm fixed = Entry(40, 3, 1);
    fixed.lg = 5;
    const uint8_t bytes[] = {0x10, 0x00, 0x00, 0x00, 0x16};
    std::copy(std::begin(bytes), std::end(bytes), fixed.b);
    // DecodeTelegram must run again after the bytes change, so the fields it derives match them.
    // Zero address bytes show station 0 and code 0.
    DecodeTelegram(p->av, p->ap, fixed);
    EXPECT_EQ(Lines(*p, fixed), V{"E1       0    0 K0"});
    fixed.b[1] = 0x83;  // station 3, Tge 1
    fixed.b[2] = 0x05;
    DecodeTelegram(p->av, p->ap, fixed);
    EXPECT_EQ(Lines(*p, fixed), V{"E1       3   11 K11"});

    p->einst.format = kFormatExport;
    // Export writes the entry as one record joined by the separator: number, direction, date,
    // time, milliseconds, the entry's ta, the status text, then the frame's fields.
    EXPECT_EQ(Lines(*p, fixed), V{"7;E1;03/05/2024;10:20:30;456;3;ok;1;3;11;"});
}

TEST(TelegramFormatter, InterfaceTextEntryIsOneHeadingLine) {
    auto p = DisplayProgram();
    T_Telegramm te = Entry(54, 4, 0);
    te.lg = 20;
    te.nr = 3;
    te.dt = At(8, 0, 0, 5);
    SetShortString(te.s0, sizeof te.s0, "Interface\r\nready \xE4");
    for (int format = 2; format <= 8; ++format) {
        p->einst.format = format;
        const std::string expected = format == kFormatExport
                                         ? "3;--;03/05/2024;08:00:00;5;4;--  Interface..ready \u00E4;"
                                         : " 3               08:00:00,005  --  Interface..ready \u00E4";
        // CR LF in the text prints as two dots and byte E4 as ä. Every format from 2 to 8 gives
        // one heading line, and export adds number, date, time and ta fields round the text.
        EXPECT_EQ(Lines(*p, te), V{expected}) << format;
        EXPECT_EQ(CountTelLines(p->ap, p->einst, te), 1);
    }
}

// Builds an impulse record whose dlg values start at imp[4]; lg is 10 plus two bytes per value.
T_Telegramm ImpulseRecord(uint8_t dlg) {
    T_Telegramm te = Entry(40, 6, 1);
    te.da = 1;
    te.lg = static_cast<int16_t>(10 + 2 * dlg);
    te.b[0] = te.b[3] = 0x68;
    te.dlg = dlg;
    te.imp[4] = 0x1000 | 100;                  // status word: 100, low
    te.imp[5] = 0x8000 | 0x4000 | 0x2000 | 250;  // 25.0, high, flag bit
    te.imp[6] = 0x0800 | 5;                    // 50 with "#"
    return te;
}

TEST(TelegramFormatter, ImpulseRecordsShowValuesWithFlags) {
    auto p = DisplayProgram(0);
    p->einst.zeit = true;
    const T_Telegramm te = ImpulseRecord(3);
    // The status word imp[4] appears in the heading as Imp 100 low, and the values follow on one
    // data line with their H or L flags.
    const std::string heading = kNumberAndTime + "  Imp 100 low  ok";
    EXPECT_EQ(Lines(*p, te), (V{heading, "E1    1-2:     10           25.0H    #50L"}));
    EXPECT_EQ(CountTelLines(p->ap, p->einst, te), 2);

    p->ap.prot = 1;  // highest value first, flags in value order
    // The reversed value line is padded to 65 characters after the range.
    EXPECT_EQ(Lines(*p, te), (V{heading, "E1    2-1:            01" + PadRight("    #50L   25.0H ", 65)}));

    // Without values: the heading names the direction.
    p->ap.prot = 0;
    // With dlg 1 there is no value line, so the heading names the direction instead and the entry
    // takes one line.
    EXPECT_EQ(Lines(*p, ImpulseRecord(1)), V{kNumberAndTime + "  Imp 100 low  E1  ok"});
    EXPECT_EQ(CountTelLines(p->ap, p->einst, ImpulseRecord(1)), 1);

    p->einst.format = kFormatExport;
    // Export lists 100, 25.0 and 50 as plain fields, without flags.
    EXPECT_EQ(Lines(*p, te), V{"7;E1;03/05/2024;10:20:30;456;6;ok;100;25.0;50;"});
}

TEST(TelegramFormatter, ImpulseValuesBySizeRange) {
    auto p = DisplayProgram(0);
    p->einst.format = kFormatExport;
    // dlg 5 brings imp[4] to imp[8] into the export line.
    T_Telegramm te = ImpulseRecord(5);
    te.imp[4] = 2047;           // 20470 reaches the overflow format
    te.imp[5] = 2046 & 0x7FF;   // 20460 too
    te.imp[6] = 2040;           // 20400 does not
    te.imp[7] = 0x3000 | 1234;  // 12.34
    te.imp[8] = 0x2000 | 7;     // 0.7
    EXPECT_EQ(Lines(*p, te), V{"7;E1;03/05/2024;10:20:30;456;6;ok;>max;>max;20400;12.34;0.7;"});
}

TEST(TelegramFormatter, PortEventsShowDetailsAndCounts) {
    auto p = DisplayProgram(2);
    // Each counter pair holds telegrams and errors. Pair 0 shows as E1 10/2 and pair 1 as S1 5/0;
    // pair 2 shows as E2 3/1 only in the interface case below.
    p->zaehler[0] = {10, 2};
    p->zaehler[1] = {5, 0};
    p->zaehler[2] = {3, 1};
    p->com1.bp.cnr = 3;
    p->com1.bp.baud = 9600;
    p->com1.bp.fkt = 1;
    T_Telegramm te{};
    // The record takes port 3 from cnr into st and describes the open port with its mode and baud
    // 9600; lg and stat both become 48.
    FillPortEventRecord(p->zaehler, p->ap, p->com1, true, te);
    EXPECT_EQ(te.lg, 48);
    EXPECT_EQ(te.stat, 48);
    EXPECT_EQ(te.ta, 4);
    EXPECT_EQ(te.st, 3);
    EXPECT_EQ(te.ek, 1);
    te.nr = 7;
    te.dt = At(10, 20, 30, 456);
    p->ta.dtalt = At(10, 0, 0, 0);  // events show no time difference
    EXPECT_EQ(Lines(*p, te), V{kNumberAndTime + "  port 3 opened central direct spont baud 9600  E1 10/2  S1 5/0"});

    // Interface modes: the three bit rates and the second receiver's counts.
    p->ap.prot = 0;
    p->ap.vka = 1;
    p->com1.bp.pdm[0][0] = 1200;
    p->com1.bp.pdm[1][0] = 600;
    p->com1.bp.pdm[2][0] = 300;
    // vka 1 with prot 0 brings in three bit rates from pdm[0..2][0] and the second receiver's
    // counts. Passing false records the port as closed.
    FillPortEventRecord(p->zaehler, p->ap, p->com1, false, te);
    te.nr = 7;
    te.dt = At(10, 20, 30, 456);
    EXPECT_EQ(Lines(*p, te),
              V{kNumberAndTime + "  port 3 closed central PCM poll baud 1200/600/300  E1 10/2  S1 5/0  E2 3/1"});
    p->einst.format = kFormatExport;
    EXPECT_EQ(Lines(*p, te),
              V{"7;E1;03/05/2024;10:20:30;456;4;port 3 closed central PCM poll baud 1200/600/300  E1 10/2  S1 "
                "5/0  E2 3/1;"});

    // Channel 2 has no third direction.
    p->com2.bp.cnr = 4;
    FillPortEventRecord(p->zaehler, p->ap, p->com2, true, te);
    // On channel 2 the record takes ek 3, and the third direction's counts read zero.
    EXPECT_EQ(te.ek, 3);
    const PortEventInfo info = ReadPortEventRecord(te);
    // On this channel the first direction reads pair 2's counts: 3 telegrams and 1 error.
    EXPECT_EQ(info.telegrams[0], 3);
    EXPECT_EQ(info.errors[0], 1);
    EXPECT_EQ(info.telegrams[2], 0);
    EXPECT_EQ(info.errors[2], 0);
}

TEST(TelegramFormatter, ShortPortRecordsShowOnlyTheirCounts) {
    auto p = DisplayProgram(2);
    T_Telegramm te = Entry(49, 4, 3);
    te.st = 2;
    te.lg = 16;
    te.lng[0] = 4;
    te.lng[2] = 8;
    te.lng[5] = 1;  // beyond the entry: not shown
    // A short port record with stat 49 names port st and reads lng[0] as the E2 count and lng[2]
    // as the S2 count. lg 16 stops the reading before lng[5].
    EXPECT_EQ(Lines(*p, te), V{kNumberAndTime + "  port 2 closed  E2 4/0  S2 8/0"});
}

TEST(TelegramFormatter, ModemAndRtsChangesAreOneLine) {
    auto p = DisplayProgram();
    T_Telegramm te = Entry(43, 2, 1);
    te.st = 0x26;  // DSR and CTS changed, CTS now on
    EXPECT_EQ(Lines(*p, te), V{kNumberAndTime + "  E1 modem DSR=0 CTS=1"});
    EXPECT_EQ(CountTelLines(p->ap, p->einst, te), 1);
    // Stat 50 records an RTS change; here direction 2 shows as S1, and st gives the new level.
    te.stat = 50;
    te.ek = 2;
    te.st = 1;
    p->ta.dtalt = 0;
    EXPECT_EQ(Lines(*p, te), V{kNumberAndTime + "  S1 RTS 1"});
}

TEST(TelegramFormatter, BytesOutsideFramesAndFormat6AreDumped) {
    auto p = DisplayProgram();
    p->einst.format = kFormatByteSeries;
    const T_Telegramm te = LineFrame(*p, 1, TelBytes(kTel));
    // Format 6 dumps even a decodable frame: twelve bytes in groups of four, then their
    // characters.
    EXPECT_EQ(Lines(*p, te), V{kDump});

    T_Telegramm bytes = Entry(12, 0, 3);
    bytes.lg = 20;
    // Twenty bytes A to T give one heading and two dump lines, of 16 bytes and 4 bytes.
    for (int i = 0; i < 20; ++i) bytes.b[i] = static_cast<uint8_t>(0x41 + i);
    p->einst.format = kFormatBit;
    const V lines = Lines(*p, bytes);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lines[1], "E2   1-16:  41 42 43 44  45 46 47 48  49 4A 4B 4C  4D 4E 4F 50  ABCDEFGHIJKLMNOP  ");
    // The short last line keeps the full width: blanks pad the missing hex groups and the rest of
    // the character column.
    EXPECT_EQ(lines[2], "    17-20:  51 52 53 54" + std::string(41, ' ') + "QRST" + std::string(14, ' '));
    EXPECT_EQ(CountTelLines(p->ap, p->einst, bytes), 3);
}

TEST(TelegramFormatter, BinaryByteSeriesInInterfaceAndDirectMode) {
    auto p = DisplayProgram(0);
    p->einst.format = kFormatByteSeriesBits;
    // A bit length of 44 leaves four bits in the sixth byte. Program 0 shows six bytes on one
    // line, with the last byte's missing bits left blank.
    const T_Telegramm te = LineFrame(*p, 1, TelBytes(kTel), true, 44);  // last byte: 4 bits
    EXPECT_EQ(Lines(*p, te), V{"E1    1-6:     0000 0101   0100 0000   0101 1000   0000 0010   1010 0101        1100"});
    EXPECT_EQ(CountTelLines(p->ap, p->einst, te), 1);

    auto d = DisplayProgram(2);
    d->einst.format = kFormatByteSeriesBits;
    const T_Telegramm direct = LineFrame(*d, 2, TelBytes(kTel));
    // Program 2 shows the whole twelve-byte frame, framing bytes included, six bytes to a line.
    EXPECT_EQ(Lines(*d, direct),
              (V{"S1    1-6:     0110 1000   0000 0110   0000 0110   0110 1000   0000 0101   0100 0000",
                 "     7-12:     0101 1000   0000 0010   1010 0101   0011 1100   1000 0000   0001 0110"}));
    EXPECT_EQ(CountTelLines(d->ap, d->einst, direct), 2);
}

TEST(TelegramFormatter, ExportLineOfALineTelegram) {
    auto p = DisplayProgram();
    p->einst.format = kFormatExport;
    p->einst.zeit = false;
    const T_Telegramm te = LineFrame(*p, 1, TelBytes(kTel));
    // The export of a decoded telegram ends with the number 600 and the data bytes in decimal, 165
    // and 60 for A5 and 3C.
    EXPECT_EQ(Lines(*p, te), V{"7;E1;03/05/2024;10:20:30;456;3;ok;0;5;1;0;0;0;0;600;165;60;"});
    EXPECT_EQ(CountTelLines(p->ap, p->einst, te), 1);
    p->einst.sprache = 0;
    p->av.tz = ',';
    // Language 0 reorders the date, and tz ',' replaces the field separator.
    EXPECT_EQ(Lines(*p, te), V{"7,E1,05.03.2024,10:20:30,456,3,ok,0,5,1,0,0,0,0,600,165,60,"});
}

TEST(TelegramFormatter, ElementTextNamesTheTelegramAndOverridesColours) {
    auto p = DisplayProgram();
    p->einst.zeit = true;
    // The key tfk 0, da 1, nr 600 matches kTel; the colours 0-12 and type KS3 apply to its
    // heading.
    ParseElementTexts(p->av.TxtList, ';', "0;1;600;0-12;Pump 3 running;KS3\n", p->txt);
    T_Telegramm te = LineFrame(*p, 1, TelBytes(kTel));
    te.typi = 0;
    T_TeleAusgabe ta;
    PrepareTelOutput(*p, ta, te, 1);
    const TelLine heading = NextTelLine(*p, ta);
    EXPECT_EQ(heading.text, kNumberAndTime + "  ok  Pump 3 running");
    EXPECT_EQ(heading.cl.fg, p->einst.farb.fi[0].fg);  // foreground 0 keeps the direction's
    EXPECT_EQ(heading.cl.hg, 12);
    EXPECT_EQ(ta.te.typi, 21);  // the entry's type stands in for a missing one
    // ta.idi holds the index of the entry found, here the table's only entry.
    EXPECT_EQ(ta.idi, 0);

    // Only sound telegrams are looked up.
    p->ta.dtalt = 0;
    te.stat = 28;
    EXPECT_EQ(Lines(*p, te).front(), kNumberAndTime + "  checksum error  Type24");
}

// A received telegram carries no type. Its data line is decoded by the same
// type whether a heading is drawn or not: the classification's, or the
// element entry's.
TEST(TelegramFormatter, DataLineReadsTheSameTypeWithAndWithoutTimeColumn) {
    auto p = DisplayProgram();
    // Gives the second case its type from the element table, because typi is cleared below.
    ParseElementTexts(p->av.TxtList, ';', "1;1;101;0;Meter;TP16\n", p->txt);
    struct Case {
        Tel t;
        std::string logisch;  // the data text in format 3
    };
    const Case cases[] = {
        // type 19, a command: its status pair and the parity of six bytes
        {{.st = 3, .da = 1, .tnr = 200, .lg = 0, .data = {0x5A, 0xF3}}, "   0101 1010 q7/3/1 even"},
        // type 17 from the element entry: a binary counter
        {{.da = 1, .tfk = 3, .tnr = 101, .lg = 4, .data = {0x34, 0x12, 0, 0x90, 0}}, "       4,660 [1001]"},
        // type 9, measured values
        {{.da = 1, .tfk = 2, .tnr = 600, .lg = 5, .data = {250, 125, 1, 0, 0x02}},
         "  -131=-52%        1=0%        0=0%"},
    };
    for (const Case& c : cases) {
        T_Telegramm te = LineFrame(*p, 1, TelBytes(c.t));
        // Cleared so that the type comes from the classification or from the element entry, as for
        // a received telegram.
        te.typi = 0;
        for (int format : {kFormatBit, kFormatLogisch, kFormatHexBcd}) {
            p->einst.format = format;
            p->einst.zeit = false;
            const V without = Lines(*p, te);
            p->einst.zeit = true;
            const V with = Lines(*p, te);
            ASSERT_EQ(with.size(), without.size() + 1) << c.logisch;
            // Without its heading, the output with zeit on equals the output with zeit off, in
            // each of the three formats.
            EXPECT_EQ(V(with.begin() + 1, with.end()), without) << c.logisch << " format " << format;
            if (format == kFormatLogisch) {
                EXPECT_TRUE(without.front().ends_with(c.logisch)) << without.front();
            }
        }
    }
}

TEST(TelegramFormatter, ExportGivesExactlyOneLinePerEntry) {
    auto p = DisplayProgram();
    p->einst.format = kFormatExport;
    T_Telegramm te = LineFrame(*p, 1, TelBytes(kTel));
    // ta 0 and ta 2 to 6 each give a single export line.
    for (uint8_t ta : {0, 2, 3, 4, 5, 6}) {
        te.ta = ta;
        EXPECT_EQ(Lines(*p, te).size(), 1u) << int(ta);
    }
}

// Entries read from a log file may carry any length; the formatter must stay
// inside the record whatever they say.
TEST(TelegramFormatter, DamagedLengthsStayInsideTheRecord) {
    auto p = DisplayProgram();
    T_Telegramm te = LineFrame(*p, 1, TelBytes(kTel));
    for (int i = 0; i < 270; ++i) te.b[i] = static_cast<uint8_t>(i);
    te.stat = 11;
    // A length of 300 is held to 270 bytes. These take 17 dump lines of 16 bytes below the
    // heading, the last covering bytes 257 to 270.
    te.lg = 300;
    V lines = Lines(*p, te);
    ASSERT_EQ(lines.size(), 18u);  // heading and 270 bytes in 17 lines
    EXPECT_EQ(lines.back().substr(0, 24), "  257-270:  00 01 02 03 ");
    // A negative length leaves only the heading.
    te.lg = -5;
    EXPECT_EQ(Lines(*p, te).size(), 1u);

    std::mt19937 rng(4711);
    std::uniform_int_distribution<int> byte(0, 255);
    const int16_t lengths[] = {-32768, -1, 0, 3, 8, 12, 269, 270, 271, 32767};
    for (int round = 0; round < 300; ++round) {
        // Fills the whole record with random bytes from a fixed seed, then sets time, length,
        // stat, ta and the first byte of s0. ofs is set to 4 for prot 2 and to 8 otherwise.
        T_Telegramm r{};
        auto* raw = reinterpret_cast<uint8_t*>(&r);
        for (size_t i = 0; i < sizeof r; ++i) raw[i] = static_cast<uint8_t>(byte(rng));
        r.dt = At(1, 2, 3, 4);
        r.lg = lengths[round % 10];
        r.stat = static_cast<uint8_t>(std::array{11, 35, 40, 43, 48, 49, 50, 54, 56}[round % 9]);
        r.ta = static_cast<uint8_t>(round % 7);
        r.s0[0] = 255;
        p->ap.prot = round % 3;
        p->av.ofs = p->ap.prot == 2 ? 4 : 8;
        for (int format = 2; format <= 8; ++format) {
            p->einst.format = format;
            p->einst.zeit = round % 2 == 0;
            const V got = Lines(*p, r);
            // At most a heading and 270 bytes six to a line.
            EXPECT_LE(got.size(), 46u);
            EXPECT_GE(CountTelLines(p->ap, p->einst, r), 0);
        }
    }
}

}  // namespace
}  // namespace vt8
