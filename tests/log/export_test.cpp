// Printing and exporting the log: text files in the output formats, another
// log file, the printer, cancelling, and damaged source logs.
#include "core/log/log_export.h"
#include "core/log/export_batch.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "../display/view_fixture.h"
#include "core/foundation/text_encoding.h"
#include "core/foundation/shared_routines.h"
#include "core/foundation/status_codes.h"
#include "core/log/filter.h"
#include "core/log/log_io.h"
#include "core/log/program_reader.h"

namespace vt8 {
namespace {

using logtest::ReadBytes;
using logtest::WriteBytes;
using testing::LineFrame;
using testing::Tel;
using testing::TelBytes;

// Each test writes its text output to out.txt in the fixture's directory. The listing checks later
// expect only that file and the log itself to be left there.
class ExportTest : public viewtest::ViewFixture {
protected:
    std::string target = dir / "out.txt";

    // Two sound telegrams and a faulty one on 5 March, one on 6 March.
    void AddSample() {
        // All four entries carry this one telegram, so every dump line in the expected text is the
        // same. Only direction, status, time and day differ from row to row.
        const Tel tel{.st = 5, .da = 1, .tnr = 600, .lg = 0, .data = {0xA5, 0x3C}};
        // Each row gives the direction ek and the status. In the expected output, status 40 shows
        // as ok and status 28 as checksum error. The row also gives seconds after 08:00:00 and the
        // day of the month.
        const struct {
            uint8_t ek;
            uint8_t stat;
            int seconds;
            int day;
        } rows[] = {{1, 40, 0, 5}, {2, 40, 1, 5}, {1, 28, 2, 5}, {3, 40, 3, 6}};
        for (const auto& r : rows) {
            // LineFrame builds the frame. The status and time are then set over it, so each row's
            // own values reach the store.
            T_Telegramm te = LineFrame(*p, r.ek, TelBytes(tel));
            te.stat = r.stat;
            te.dt = viewtest::Sec(r.seconds, r.day);
            // A failing ASSERT here returns only from AddSample and not from the test, which then
            // fails on the expected text instead.
            ASSERT_TRUE(StoreEntry(p->log, te));
        }
    }
    // Reads the whole target and converts it from the ANSI code page, so it can be compared with
    // UTF-8 literals.
    std::string Text() const { return AnsiToUtf8(ReadBytes(target)); }

    // Entries of a log file, read through a second store.
    std::vector<T_Telegramm> ReadLog(const std::string& file) {
        // A second program with its own store reads the copy, so the fixture's log and reader stay
        // untouched. It shares the text list, so status texts come out the same.
        auto q = testing::DisplayProgram(2);
        q->host = &host;
        q->av.TxtList = p->av.TxtList;
        q->ap.maxlog = 1;
        // dtlog is pointed at the file only after OpenLog, so the reader opened next reads this
        // log.
        EXPECT_EQ(OpenLog(*q, file, false), LogOpenStatus::Opened);
        q->av.dtlog = file;
        OpenLogReader(*q, q->reader);
        ReaderToFirst(q->reader);
        std::vector<T_Telegramm> out;
        // An lga of 0 at the first entry means the log is empty. Otherwise the do-while collects
        // entries until ReaderNext reports no further one.
        if (ReaderEntry(q->reader).lga != 0) {
            do out.push_back(ReaderEntry(q->reader));
            while (ReaderNext(q->reader));
        }
        // Cross-check: the store's own count must equal the number of entries walked.
        EXPECT_EQ(LogEntryCount(q->log), static_cast<int64_t>(out.size()));
        return out;
    }
};

// Sorted, so the comparisons do not depend on the order in which the directory is iterated.
std::vector<std::string> Listing(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir)) names.push_back(e.path().filename());
    std::sort(names.begin(), names.end());
    return names;
}

// Without the time column, only the faulty entry 3 gets a heading line. A date line still marks
// the change to 6 March.
TEST_F(ExportTest, TextFileInTheBitFormatWithAndWithoutTimeColumn) {
    AddSample();
    // The page heading: the log name padded on the left to 32 columns, then the date of the first
    // entry and page 1.
    const std::string page = PadLeft(name, 32) + "Date: 03/05/2024 Page  1\r\n";
    // The bit groups 1010 0101 and 0011 1100 are the two data bytes A5 and 3C.
    const std::string decoded = "    -  5  600 spo -  0  0 0   1010 0101   0011 1100\r\n";
    p->einst.zeit = false;
    ASSERT_EQ(WriteLogTo(*p, target, OutputKind::TextFile), ExportResult::Done);
    EXPECT_EQ(Text(), page +
                          "              Log view  unfiltered  format Bit  without time\r\n\r\n"
                          "E1" + decoded + "\r\n"
                          "S1" + decoded + "\r\n"
                          " 3               08:00:02,000  checksum error  Type24\r\n"
                          "E1" + decoded + "\r\n"
                          "03/06/2024\r\n"
                          "E2" + decoded + "\r\n"
                          "*** End of output ***\r\n");
    // With the time column, every entry gets a heading with its number, its time and its status.
    // From the second entry on, it also shows the difference d to the entry before. Entry 4 is one
    // day and one second after entry 3, so d = 86400 + 1 = 86401 s.
    p->einst.zeit = true;
    ASSERT_EQ(WriteLogTo(*p, target, OutputKind::TextFile), ExportResult::Done);
    EXPECT_EQ(Text(), page +
                          "                 Log view  unfiltered  format Bit  with time\r\n\r\n"
                          " 1               08:00:00,000  ok  Type24\r\n"
                          "E1" + decoded + "\r\n"
                          " 2               08:00:01,000  d=1.000s  ok  Type24\r\n"
                          "S1" + decoded + "\r\n"
                          " 3               08:00:02,000  d=1.000s  checksum error  Type24\r\n"
                          "E1" + decoded + "\r\n"
                          "03/06/2024\r\n"
                          " 4               08:00:03,000  d=86401.000s  ok  Type24\r\n"
                          "E2" + decoded + "\r\n"
                          "*** End of output ***\r\n");
    // The file is in the ANSI code page: the dump's A5 and 80 stay single bytes.
    p->einst.format = kFormatByteSeries;
    ASSERT_EQ(WriteLogTo(*p, target, OutputKind::TextFile), ExportResult::Done);
    // The bytes are searched raw rather than through Text(), so the check sees the file's own
    // encoding.
    EXPECT_NE(ReadBytes(target).find("h..h.@X.\xA5<\x80."), std::string::npos);
}

TEST_F(ExportTest, TextFileInTheExportFormatWithFilter) {
    AddSample();
    // In the export format each entry is one semicolon-separated line with its data bytes in
    // decimal: A5 is 165 and 3C is 60. The day change still gets its own date line.
    p->einst.format = kFormatExport;
    ASSERT_EQ(WriteLogTo(*p, target, OutputKind::TextFile), ExportResult::Done);
    EXPECT_EQ(Text(),
              "No;Dir;Date;Time;ms;Kind;Status;\r\n\r\n"
              "1;E1;03/05/2024;08:00:00;0;3;ok;0;5;1;0;0;0;0;600;165;60;\r\n"
              "2;S1;03/05/2024;08:00:01;0;3;ok;0;5;1;0;0;0;0;600;165;60;\r\n"
              "3;E1;03/05/2024;08:00:02;0;3;checksum error;0;5;1;0;0;0;0;600;165;60;\r\n"
              "03/06/2024\r\n"
              "4;E2;03/06/2024;08:00:03;0;3;ok;0;5;1;0;0;0;0;600;165;60;\r\n"
              "*** End of output ***\r\n");
    // Only S1 passes, and the text output keeps the entry's own number 2; it does not renumber.
    FilterS1();
    ASSERT_EQ(WriteLogTo(*p, target, OutputKind::TextFile), ExportResult::Done);
    EXPECT_EQ(Text(),
              "No;Dir;Date;Time;ms;Kind;Status;\r\n\r\n"
              "2;S1;03/05/2024;08:00:01;0;3;ok;0;5;1;0;0;0;0;600;165;60;\r\n"
              "*** End of output ***\r\n");
    // Nothing passing: only the heading and the end text.
    p->ap.aflt.ekmsk = 8;
    // Direction n has mask bit n-1, as the filter tests show, so mask 8 admits only direction 4,
    // which no sample entry has.
    ASSERT_EQ(WriteLogTo(*p, target, OutputKind::TextFile), ExportResult::Done);
    EXPECT_EQ(Text(), "No;Dir;Date;Time;ms;Kind;Status;\r\n\r\n*** End of output ***\r\n");
}

TEST_F(ExportTest, LogFileTargetHoldsEveryPassingEntryRenumbered) {
    Add(2000, true);  // three pages, the last one only in memory
    const std::string copy = dir / "copy.lg8";
    // The log-file target writes the passing entries and numbers them from 1 again. That includes
    // the page that is only in memory.
    ASSERT_EQ(WriteLogTo(*p, copy, OutputKind::LogFile), ExportResult::Done);
    std::vector<T_Telegramm> got = ReadLog(copy);
    ASSERT_EQ(got.size(), 2000u);
    for (size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(+got[i].nr, static_cast<int32_t>(i + 1));  // + : packed fields bind no reference
        // Add alternates the directions: even positions are E1 and odd ones S1.
        ASSERT_EQ(+got[i].ek, i % 2 == 0 ? 1 : 2);
        ASSERT_EQ(+got[i].dt, viewtest::Sec(static_cast<int>(i)));
    }
    FilterS1();
    // Writing to the same copy replaces it. Only the S1 entries 2, 4, 6 and so on pass; they are
    // renumbered 1 to 1000 but keep their times 2i+1.
    ASSERT_EQ(WriteLogTo(*p, copy, OutputKind::LogFile), ExportResult::Done);
    got = ReadLog(copy);
    ASSERT_EQ(got.size(), 1000u);
    for (size_t i = 0; i < got.size(); ++i) {
        ASSERT_EQ(+got[i].nr, static_cast<int32_t>(i + 1));  // + : packed fields bind no reference
        ASSERT_EQ(got[i].ek, 2);
        ASSERT_EQ(+got[i].dt, viewtest::Sec(static_cast<int>(2 * i + 1)));
    }
    // No temporary or extra file is left beside the log and its copy.
    EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"View.lg8", "copy.lg8"}));
}

TEST_F(ExportTest, LogFileTargetGetsRoomForAllEntriesWhenMaxlogIsSmaller) {
    Add(20000);  // about 26 pages of the 32
    p->ap.maxlog = 0;  // a ring of one page
    const std::string copy = dir / "copy.lg8";
    // Even when the source ring holds only one page, the copy must hold all 20000 entries,
    // numbered 1 to 20000, with none overwritten.
    ASSERT_EQ(WriteLogTo(*p, copy, OutputKind::LogFile), ExportResult::Done);
    const std::vector<T_Telegramm> got = ReadLog(copy);
    ASSERT_EQ(got.size(), 20000u);
    EXPECT_EQ(+got.front().nr, 1);
    EXPECT_EQ(+got.back().nr, 20000);
}

TEST_F(ExportTest, CancelLeavesThePreviousFileAndNoPartOfTheNewOne) {
    Add(1000);
    for (OutputKind kind : {OutputKind::TextFile, OutputKind::LogFile}) {
        WriteBytes(target, "previous contents");
        std::vector<int> calls;
        ExportOptions options;
        // Returns true on the first two calls and false on the third, since the size is then 3;
        // false cancels the run.
        options.progress = [&](int percent) {
            calls.push_back(percent);
            return calls.size() < 3;
        };
        EXPECT_EQ(WriteLogTo(*p, target, kind, options), ExportResult::Cancelled);
        // Progress comes in steps of 10 percent, and the run stops right after the call that
        // returned false.
        EXPECT_EQ(calls, (std::vector<int>{10, 20, 30}));
        // Both kinds, text and log file, leave the old bytes in place and no part-written file
        // beside them.
        EXPECT_EQ(ReadBytes(target), "previous contents");
        EXPECT_EQ(Listing(dir.path()), (std::vector<std::string>{"View.lg8", "out.txt"}));
    }
}

TEST_F(ExportTest, UnwritableTargetOrTheLogItselfIsRefused) {
    Add(10);
    const std::string missing = dir / "no/such/dir/out.txt";
    // A missing directory is refused for both file kinds. So is a print with no printer given in
    // the options.
    EXPECT_EQ(WriteLogTo(*p, missing, OutputKind::TextFile), ExportResult::CannotCreate);
    EXPECT_EQ(WriteLogTo(*p, missing, OutputKind::LogFile), ExportResult::CannotCreate);
    EXPECT_EQ(WriteLogTo(*p, "", OutputKind::Printer), ExportResult::CannotCreate);
    // Never over the log itself.
    for (OutputKind kind : {OutputKind::TextFile, OutputKind::LogFile})
        EXPECT_EQ(WriteLogTo(*p, dir / "./View.lg8", kind), ExportResult::CannotCreate);
    // Reopening shows that the refused exports left the log whole, including the one named through
    // ./View.lg8: all 10 entries are still there.
    CloseLog(*p, name);
    ASSERT_EQ(OpenLog(*p, name, false), LogOpenStatus::Opened);
    EXPECT_EQ(LogEntryCount(p->log), 10);
}

TEST_F(ExportTest, DamagedSourceExportsWhatIsReadable) {
    struct Damage {
        const char* what;
        std::function<void(const std::string&)> apply;
    };
    // Each damage is done to the closed file at PageOffset(1). The source must then still export
    // what can be read.
    const Damage damages[] = {
        {"garbage page", [](const std::string& f) {
             std::string bytes = ReadBytes(f);
             // A fixed byte pattern over one whole page, so the damage is the same on every run.
             for (size_t i = 0; i < kPageSize; ++i)
                 bytes[PageOffset(1) + i] = static_cast<char>(i * 7919 % 251);
             WriteBytes(f, bytes);
         }},
        {"broken chain", [](const std::string& f) {
             std::string bytes = ReadBytes(f);
             bytes[PageOffset(1) + kPageHeadSize + 42 * 10] = 77;  // lga of the eleventh entry
             WriteBytes(f, bytes);
         }},
        {"cut short", [](const std::string& f) {
             // Cuts the file 5000 bytes past the start of page 1, so everything after that point
             // is lost.
             std::filesystem::resize_file(f, PageOffset(1) + 5000);
         }},
    };
    for (const Damage& d : damages) {
        SCOPED_TRACE(d.what);
        DeleteLog(*p);  // a fresh log each time
        Add(2000);
        CloseLog(*p, name);
        d.apply(name);
        // The damaged log may open with some other status, but it must not be refused.
        ASSERT_NE(OpenLog(*p, name, false), LogOpenStatus::Refused);
        const std::string copy = dir / "copy.lg8";
        // Removes the copy left by the previous damage, so this export creates it afresh.
        std::filesystem::remove(copy);
        ASSERT_EQ(WriteLogTo(*p, copy, OutputKind::LogFile), ExportResult::Done);
        const std::vector<T_Telegramm> got = ReadLog(copy);
        // What could be read, and a text entry where entries are missing.
        const auto texts = std::count_if(got.begin(), got.end(), [](const T_Telegramm& te) { return te.stat == kStatText; });
        // Entries that are not text entries: at least the 778 of the first page, and fewer than
        // the 2000 stored.
        EXPECT_GE(got.size() - texts, 778u);  // the first page at least
        EXPECT_LT(got.size() - texts, 2000u);
        EXPECT_GE(texts, 1);
        // The text output of the damaged log must also run through to its end line.
        ASSERT_EQ(WriteLogTo(*p, target, OutputKind::TextFile), ExportResult::Done);
        EXPECT_NE(Text().find("*** End of output ***"), std::string::npos);
    }
}

// A printer that keeps what it was given.
struct FakePrinter : PrintTarget {
    // Each drawn line with its y position, in drawing order.
    std::vector<std::pair<int32_t, std::string>> lines;
    // Starts at 1 because begin opens the first page; newPage counts each further page.
    int pages = 1;
    bool ended = false;
    bool aborted = false;
    bool begin(Page& page) override {
        // With lines from y 50 to 200 and 16 lines to a page, each line is 10 down from the last:
        // (200 - 50) / 10 + 1 = 16.
        page = {10, 50, 200};  // 16 lines a page
        return true;
    }
    void newPage() override { ++pages; }
    void drawLine(int32_t y, const std::string& text) override { lines.emplace_back(y, text); }
    void end() override { ended = true; }
    void abort() override { aborted = true; }
};

TEST_F(ExportTest, PrinterGetsPagesWithHeadings) {
    Add(20);  // three lines each: heading, dump, blank
    FakePrinter printer;
    ExportOptions options;
    options.printer = &printer;
    ASSERT_EQ(WriteLogTo(*p, "", OutputKind::Printer, options), ExportResult::Done);
    EXPECT_TRUE(printer.ended);
    EXPECT_EQ(printer.pages, 5);  // 3 heading lines + 61 lines, 16 to a page
    int page = 0;
    for (const auto& [y, text] : printer.lines) {
        EXPECT_GE(y, 50);
        EXPECT_LE(y, 200);
        // A line at the top y is taken as a page heading. Its page number must be the next one in
        // turn, right-aligned in 3 columns.
        if (y == 50) {
            ++page;
            EXPECT_EQ(text, PadLeft(name, 32) + "Date: 03/05/2024 Page" + NumberRight(page, 3));
        }
    }
    EXPECT_EQ(page, 5);
    EXPECT_EQ(printer.lines.back().second, "*** End of output ***");

    // 200 more entries, so the run reaches a progress call, which then cancels at once.
    Add(200);
    FakePrinter cancelled;
    options.printer = &cancelled;
    options.progress = [](int) { return false; };
    EXPECT_EQ(WriteLogTo(*p, "", OutputKind::Printer, options), ExportResult::Cancelled);
    // A cancelled print aborts the job and never ends it.
    EXPECT_TRUE(cancelled.aborted);
    EXPECT_FALSE(cancelled.ended);
}

TEST_F(ExportTest, ReaderKeepsItsPlaceInTheLogViewAndClosesInTheOnlineView) {
    Add(50);
    OpenLogReader(*p, p->reader);
    ReaderToFirst(p->reader);
    // Moves 7 on from entry 1, to entry 8.
    ReaderMove(p->reader, 7);
    ASSERT_EQ(ReaderEntry(p->reader).nr, 8);
    // An export from the log view leaves the view's reader on entry 8.
    ASSERT_EQ(WriteLogTo(*p, target, OutputKind::TextFile), ExportResult::Done);
    EXPECT_EQ(ReaderEntry(p->reader).nr, 8);
    ReaderClose(p->reader);
    // With ausgonl set and the reader closed before the run, the export leaves it closed.
    p->einst.ausgonl = true;
    ASSERT_EQ(WriteLogTo(*p, target, OutputKind::TextFile), ExportResult::Done);
    EXPECT_FALSE(ReaderIsOpen(p->reader));
}

TEST_F(ExportTest, TypedNamesArePlacedAndChecked) {
    const std::string data = p->av.DataDir;
    // VT8LOG differs from the open log Vt8Log only in letter case. It gets its path and error
    // 1315.
    p->av.dtlog = data + "Vt8Log.lg8";
    const struct {
        std::string typed;
        OutputKind kind;
        std::string path;
        int error;
    } cases[] = {
        {"report", OutputKind::TextFile, data + "report.txt", 0},
        {"report.csv", OutputKind::TextFile, data + "report.csv", 0},
        {"/tmp/x/report", OutputKind::TextFile, "/tmp/x/report.txt", 0},
        {"copy", OutputKind::LogFile, data + "copy.lg8", 0},
        {"copy.txt", OutputKind::LogFile, data + "copy.lg8", 0},
        {"", OutputKind::TextFile, "", 1318},
        {"/tmp/x/", OutputKind::LogFile, "", 1318},
        {"VT8LOG", OutputKind::LogFile, data + "VT8LOG.lg8", 1315},
    };
    // Names without a directory go into DataDir. A text file gets .txt only when no extension is
    // typed, while a log file always ends in .lg8, so copy.txt becomes copy.lg8.
    for (const auto& c : cases) {
        const ExportName n = ExportTargetName(*p, c.typed, c.kind);
        EXPECT_EQ(n.errorText, c.error) << c.typed;
        // The path is not compared for the cases with error 1318.
        if (c.error != 1318) {
            EXPECT_EQ(n.path, c.path) << c.typed;
        }
    }
}

}  // namespace
}  // namespace vt8

namespace vt8 {
namespace {

using logtest::ReadBytes;
using logtest::WriteBytes;

// The output in steps, as the window drives it from its main loop.
class ExportStepTest : public viewtest::ViewFixture {};

TEST_F(ExportStepTest, StepsAreBoundedAndGiveTheReaderBackToTheView) {
    Add(5000, true);
    OpenLogReader(*p, p->reader);
    ReaderToFirst(p->reader);
    ReaderMove(p->reader, 41);
    const int32_t viewNr = ReaderEntry(p->reader).nr;
    // A marker value for the view's time difference, so the checks can tell if a step leaves it
    // changed.
    const TDateTime viewDtalt = p->ta.dtalt = 12.5;
    // Only S1 passes; the first entry does not.
    p->ap.aflt.aktiv = 1;
    // Mask 2 is the bit for S1. NormaliseFilter then sets def, since the mask is no longer
    // neutral.
    p->ap.aflt.ekmsk = 2;
    NormaliseFilter(p->ap.aflt);

    const std::string target = dir / "out.txt";
    ExportRun run;
    // The run goes in three stages: ExportStart prepares it, ExportStep is called until it returns
    // false, and ExportFinish gives the result.
    ASSERT_TRUE(ExportStart(*p, run, target, OutputKind::TextFile));
    int steps = 0;
    std::vector<int> marks;
    while (ExportStep(*p, run)) {
        ++steps;
        // markReached flags a step that passed a progress mark. The first mark is expected at 2
        // percent.
        if (run.markReached) marks.push_back(run.percent);
        // Between steps the view has its reader and time difference.
        ASSERT_EQ(ReaderEntry(p->reader).nr, viewNr);
        ASSERT_EQ(p->ta.dtalt, viewDtalt);
    }
    EXPECT_GE(steps, 2500 / 100);  // no step writes more than a progress mark's worth
    EXPECT_EQ(marks.front(), 2);
    EXPECT_EQ(ExportFinish(*p, run), ExportResult::Done);
    EXPECT_EQ(ReaderEntry(p->reader).nr, viewNr);
    const std::string text = ReadBytes(target);
    // 2500 entries pass, every other one of 5000. With 3 heading lines, 3 lines for each entry and
    // 1 end line, that is 3 + 7500 + 1 = 7504.
    EXPECT_EQ(static_cast<size_t>(std::count(text.begin(), text.end(), '\n')), 3u + 2500 * 3 + 1);
    EXPECT_NE(text.find("*** End of output ***"), std::string::npos);
}

TEST_F(ExportStepTest, CancelEndsTheRunAtTheNextStepAndKeepsThePreviousFile) {
    Add(3000);
    const std::string target = dir / "out.txt";
    WriteBytes(target, "previous");
    ExportRun run;
    ASSERT_TRUE(ExportStart(*p, run, target, OutputKind::TextFile));
    // One step runs before the flag is set, and the next step sees it and returns false.
    ASSERT_TRUE(ExportStep(*p, run));
    run.cancel = true;
    EXPECT_FALSE(ExportStep(*p, run));
    EXPECT_EQ(ExportFinish(*p, run), ExportResult::Cancelled);
    EXPECT_EQ(ReadBytes(target), "previous");
    EXPECT_FALSE(ReaderIsOpen(p->reader));  // it was closed before the run

    // A run dropped half way counts as cancelled and leaves nothing behind.
    ExportRun dropped;
    // This run is stepped once and finished without being stepped to its end.
    ASSERT_TRUE(ExportStart(*p, dropped, dir / "new.lg8", OutputKind::LogFile));
    ASSERT_TRUE(ExportStep(*p, dropped));
    EXPECT_EQ(ExportFinish(*p, dropped), ExportResult::Cancelled);
    EXPECT_FALSE(std::filesystem::exists(dir / "new.lg8"));
    // Only the log and out.txt remain: new.lg8 and any part-written file are gone.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
}

// Runs an export of the whole log to the target through its steps, with
// the second core or without it.
std::string StepExport(Program& p, const std::string& target, bool twoCores) {
    ExportRun run;
    EXPECT_TRUE(ExportStart(p, run, target, OutputKind::TextFile));
    // Without the second core the helper is dropped. With it, one is made if ExportStart made
    // none, so both ways run whatever ExportStart chose.
    if (!twoCores) run.helper.reset();
    else if (!run.helper) run.helper = std::make_unique<FormatHelper>(p);
    while (ExportStep(p, run)) {
    }
    EXPECT_EQ(ExportFinish(p, run), ExportResult::Done);
    return ReadBytes(target);
}

TEST_F(ExportStepTest, TwoCoresWriteWhatOneWrites) {
    // Sound and faulty telegrams, messages, days changing: with the time
    // column off only some entries have a heading line, so the time
    // difference a half starts from comes from further back.
    const Tel tel{.st = 5, .da = 1, .tnr = 600, .lg = 0, .data = {0xA5, 0x3C}};
    for (int i = 0; i < 5000; ++i) {
        T_Telegramm te = LineFrame(*p, static_cast<uint8_t>(1 + i % 4), TelBytes(tel));
        // Every 97th entry is faulty (status 28), and every 211th is a message with no data.
        te.stat = i % 97 == 0 ? 28 : 40;
        if (i % 211 == 0) {
            te.ta = kTaMessage;
            te.lg = 0;
        }
        // Times step by 37 s and wrap within the day, and a day is added every 1800 entries, so
        // date lines appear in the output.
        te.dt = viewtest::Sec(i * 37 % 86400 + i / 1800 * 86400, 5) + i * 1e-6;
        ASSERT_TRUE(StoreEntry(p->log, te));
    }
    const std::string target = dir / "out.txt";
    for (int format : {kFormatBit, kFormatLogisch, kFormatExport}) {
        for (bool time : {false, true}) {
            SCOPED_TRACE(::testing::Message() << "format " << format << " time " << time);
            p->einst.format = format;
            p->einst.zeit = time;
            const std::string one = StepExport(*p, target, false);
            // At least 20 bytes an entry, so the output cannot be close to empty.
            EXPECT_GT(one.size(), 5000u * 20);
            // The two-core run must give text identical to the one-core run, byte for byte.
            EXPECT_EQ(StepExport(*p, target, true), one);
        }
    }
}

TEST_F(ExportStepTest, AWriteThatFailsEndsTheRunAndKeepsTheOldFile) {
    // The text goes out while the next batch is formatted, on the second
    // core too: a file that may not grow past 64 KB fails there.
    Add(5000);
    const std::string target = dir / "out.txt";
    WriteBytes(target, "the file as it was");
    for (bool twoCores : {false, true}) {
        SCOPED_TRACE(twoCores ? "two cores" : "one core");
        // Each variant runs in a child process, so the file size limit never applies to the test
        // process.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // With SIGXFSZ ignored, a write past the limit fails with an error instead of ending
            // the child.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{64 * 1024, 64 * 1024};
            ::setrlimit(RLIMIT_FSIZE, &limit);
            ExportRun run;
            // The child exits with 2 if the run cannot start, with 3 if it ends other than with
            // WriteFailed, and with 0 otherwise.
            if (!ExportStart(*p, run, target, OutputKind::TextFile)) ::_exit(2);
            if (!twoCores) run.helper.reset();
            else if (!run.helper) run.helper = std::make_unique<FormatHelper>(*p);
            while (ExportStep(*p, run)) {
            }
            ::_exit(ExportFinish(*p, run) == ExportResult::WriteFailed ? 0 : 3);
        }
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
        // The failed run left the old file as it was and added no other file.
        EXPECT_EQ(ReadBytes(target), "the file as it was");
        EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.path()), {}), 2);
    }
}

TEST_F(ExportStepTest, ViewAndExportReadOneLogWhileItGrows) {
    Add(5000);  // batches of text are read ahead while the store appends
    OpenLogReader(*p, p->reader);
    ReaderToFirst(p->reader);
    ReaderMove(p->reader, 299);
    // The view's reader starts on entry 300 and must then move one entry further on each step.
    int32_t viewNr = ReaderEntry(p->reader).nr;
    ASSERT_EQ(viewNr, 300);
    p->einst.format = kFormatExport;

    const std::string target = dir / "out.txt";
    ExportRun run;
    ASSERT_TRUE(ExportStart(*p, run, target, OutputKind::TextFile));
    while (ExportStep(*p, run)) {
        Add(200);  // the store appends, over page ends
        // The view's reader goes its own way: one entry on each step.
        ASSERT_TRUE(ReaderNext(p->reader));
        ASSERT_EQ(ReaderEntry(p->reader).nr, ++viewNr);
    }
    EXPECT_EQ(ExportFinish(*p, run), ExportResult::Done);
    // The store moved past page 4 while the export ran, so the reads crossed appended page ends.
    EXPECT_GT(p->log.st.writePage, 4);
    // Exactly the entries there were when the export began, in order.
    const std::string text = ReadBytes(target);
    std::vector<int32_t> numbers;
    // Skips the heading up to the blank line. Each line after it starts with the entry number in
    // the export format.
    size_t at = text.find("\r\n\r\n") + 4;
    for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
        numbers.push_back(std::atoi(text.c_str() + at));
    ASSERT_EQ(numbers.size(), 5001u);  // and the end line
    for (int32_t i = 0; i < 5000; ++i) ASSERT_EQ(numbers[i], i + 1);
    // The view reads on to the entries appended meanwhile.
    while (ReaderNext(p->reader)) ASSERT_EQ(ReaderEntry(p->reader).nr, ++viewNr);
    // The view reaches the store's last number, so it can read every entry appended during the
    // export.
    EXPECT_EQ(viewNr, p->log.st.lastNr);
}

}  // namespace
}  // namespace vt8
