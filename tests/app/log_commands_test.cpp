/*
 * Checks the commands that open, save and switch log files, driving a running program through the
 * shared AppTest fixture and inspecting the files on disk. Helpers build logs directly with
 * LogStore calls (create, store, flush) so a test can damage them or keep them open before handing
 * them to OpenLogCommand or SaveLogCommand. Questions are answered from host.answers, and each
 * notice is compared with the catalogue text it should carry. Several tests look at the state word
 * in a log's header to tell whether a file was closed properly.
 */
#include "core/app/log_commands.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>

#include "app_fixture.h"
#include "core/app/online_state.h"
#include "core/app/program_files.h"
#include "core/foundation/catalogue.h"
#include "core/foundation/record_defaults.h"
#include "core/foundation/settings_file.h"
#include "core/log/log_file.h"
#include "core/foundation/text_format.h"
#include "core/log/log_format.h"
#include "core/log/log_reader.h"
#include "core/log/log_store.h"

namespace vt8::test {
namespace {

using vt8::testing::ReadBytes;

// Takes the header's state word straight from the bytes on disk, with memcpy to avoid an unaligned
// read; files shorter than 12 bytes give 0.
int32_t HeaderState(const std::string& log) {
    const std::string bytes = ReadBytes(log);
    int32_t v = 0;
    if (bytes.size() >= 12) std::memcpy(&v, bytes.data() + kHdrStateOfs, 4);
    return v;
}

class LogCommands : public AppTest {};

// Stores `count` identical telegrams of length `lg`, enough to fill a log to a chosen point
// without any port traffic.
void StoreTelegrams(LogStore& s, int count, int16_t lg) {
    for (int i = 0; i < count; ++i) {
        T_Telegramm te{};
        te.lg = lg;
        te.ek = 1;
        te.stat = 40;
        StoreEntry(s, te);
    }
}

// A log closed properly whose ring of 32 pages has wrapped.
void MakeWrappedLog(const std::string& file) {
    T_AllgPar ap;
    SetDefaults(ap);
    ap.maxlog = 1;
    T_BetriebsPar bp;
    SetDefaults(bp);
    LogStore s;
    // ASSERT_TRUE in a void helper only returns from the helper, so a caller goes on after a
    // failure here unless it checks for fatal failures itself.
    ASSERT_TRUE(CreateLogFile(s, file, ap, bp, bp));
    // 12000 entries of length 100 are written before the single flush, so the wrap happens while
    // the store is still open.
    StoreTelegrams(s, 12000, 100);
    ASSERT_TRUE(FlushLogFile(s, ap, bp, bp));
}

// Out-of-range header fields must come back as defaults while the in-range fields beside them
// survive: mwbits8 0 gives 250, vka 3 gives 0, data 3 gives 8, BaudI 99 gives 8 with baud 1200, a
// station count of 40 gives one station 1, cnr -5 gives 0, pdm[1][0] 0 gives 200.
TEST_F(LogCommands, OpeningALogRangeChecksTheParametersItCarries) {
    StartRunning();
    T_AllgPar ap;
    SetDefaults(ap);
    ap.mwbits8 = 0;     // out of range
    ap.vka = 3;         // out of range
    ap.mwbits11 = 1000;
    T_BetriebsPar bp1, bp2;
    SetDefaults(bp1);
    SetDefaults(bp2);
    bp1.data = 3;
    bp1.BaudI = 99;
    bp1.st.anz = 40;
    bp1.cnr = -5;
    bp1.spzt = 20000;
    bp1.paend = 0x01;
    bp1.pdm[1][0] = 0;
    bp1.stop = 2;       // the fields within range stay
    bp1.zykpt = 77;
    bp1.pdm[1][1] = 5;
    bp2.st.a[0] = 200;  // no station number
    {
        LogStore s;
        ASSERT_TRUE(CreateLogFile(s, Data("damaged.lg8"), ap, bp1, bp2));
        ASSERT_TRUE(FlushLogFile(s, ap, bp1, bp2));
    }

    ASSERT_TRUE(OpenLogCommand(*p, Data("damaged.lg8")));
    EXPECT_EQ(p->av.dtlog, Data("damaged.lg8"));
    // Opening a log leaves the log view shown rather than the online view.
    EXPECT_FALSE(p->einst.ausgonl);
    EXPECT_EQ(p->ap.mwbits8, 250);
    EXPECT_EQ(p->ap.vka, 0);
    EXPECT_EQ(p->ap.mwbits11, 1000);
    const T_BetriebsPar& b1 = p->com1.bp;
    EXPECT_EQ(b1.data, 8);
    EXPECT_EQ(b1.BaudI, 8);
    EXPECT_EQ(b1.baud, 1200);
    EXPECT_EQ(b1.st.anz, 1);
    EXPECT_EQ(b1.st.a[0], 1);
    EXPECT_EQ(b1.cnr, 0);
    EXPECT_EQ(b1.paend, 0);
    EXPECT_EQ(b1.pdm[1][0], 200);
    EXPECT_EQ(b1.stop, 2);
    EXPECT_EQ(b1.zykpt, 77);
    EXPECT_EQ(b1.pdm[1][1], 5);
    // The check is on the channel's se.spzt, not on the bp.spzt written to the file.
    EXPECT_EQ(p->com1.se.spzt, 5) << "channel initialised with the default lock time 4";
    // The station 200 written for channel 2 is replaced by 2, both in its parameters and in the
    // channel's se.st.
    EXPECT_EQ(p->com2.bp.st.a[0], 2);
    EXPECT_EQ(p->com2.se.st, 2);
}

TEST_F(LogCommands, ADamagedLogSaysWhatItHasLostAndLookingAtItChangesNothing) {
    StartRunning();
    const std::string log = Data("cut.lg8");
    MakeWrappedLog(log);
    int64_t all = 0;
    {
        LogStore s;
        LogHeaderRecords header;
        ASSERT_EQ(OpenLogFile(s, log, header, LogAccess::ReadOnly).status, LogOpenStatus::Opened);
        // The count of the intact log is the total that lost plus remaining entries must add up to
        // below.
        all = LogEntryCount(s);
    }
    // A copy cut short: one page of 32 is left.
    std::filesystem::resize_file(log, kPagesOfs + kPageSize);
    // The bytes after the cut are the reference: neither opening nor closing may rewrite them.
    const std::string before = ReadBytes(log);
    host.notices.clear();
    ASSERT_TRUE(OpenLogCommand(*p, log));
    const int64_t lost = p->log.lostEntries;
    // With 31 of 32 pages cut away, more than half of the entries must be reported lost.
    EXPECT_GT(lost, all / 2);
    EXPECT_EQ(lost + LogEntryCount(p->log), all);
    // Exactly one notice, text 1560, carrying the lost count and the path.
    EXPECT_EQ(NoticeTexts(), std::vector<std::string>{FormatText(Txt(p->av.TxtList, 1560), {lost, log})});
    // Named on the command line, it would be written at the close: not while damaged.
    p->av.logopt = true;
    CloseLog(*p, DefaultLogName(*p));
    EXPECT_EQ(ReadBytes(log), before) << "the header still says what happened";
}

// The writer keeps its store open and only saves its progress, so the file is still in use when
// the command opens it.
TEST_F(LogCommands, ALogAnotherProgramWritesIntoIsShownReadOnly) {
    StartRunning();
    const std::string log = Data("busy.lg8");
    T_AllgPar ap;
    SetDefaults(ap);
    T_BetriebsPar bp;
    SetDefaults(bp);
    LogStore writer;  // the other program, recording
    ASSERT_TRUE(CreateLogFile(writer, log, ap, bp, bp));
    StoreTelegrams(writer, 10, 20);
    ASSERT_TRUE(SaveLogProgress(writer));
    host.notices.clear();
    ASSERT_TRUE(OpenLogCommand(*p, log));
    EXPECT_EQ(p->av.dtlog, log);
    // The command falls back to read-only access instead of failing, and the 10 saved entries are
    // readable.
    EXPECT_TRUE(p->log.readOnly);
    EXPECT_EQ(LogEntryCount(p->log), 10);
    EXPECT_EQ(NoticeTexts(), std::vector<std::string>{FormatText(Txt(p->av.TxtList, 1561), {log})});
    CloseLog(*p, DefaultLogName(*p));
    // Closing the read-only view must not disturb the writer, whose flush still succeeds.
    EXPECT_TRUE(FlushLogFile(writer, ap, bp, bp)) << "the writer goes on undisturbed";
}

// The question comes from host.answers: No must leave both the online state and the current log
// alone; Yes goes offline first.
TEST_F(LogCommands, OpeningALogWhileOnlineAsksFirst) {
    StartRunning();
    p->com1.bp.cnr = 1;
    GoOnline(*p);
    const std::string current = p->av.dtlog;
    host.answers = {NoticeAnswer::No};
    EXPECT_FALSE(OpenLogCommand(*p, Data("other.lg8")));
    EXPECT_TRUE(p->einst.online);
    EXPECT_EQ(p->av.dtlog, current);

    host.answers = {NoticeAnswer::Yes};
    EXPECT_TRUE(OpenLogCommand(*p, Data("other.lg8")));
    EXPECT_FALSE(p->einst.online);
    EXPECT_EQ(p->av.dtlog, Data("other.lg8"));
    // The log left behind has its header state set to kLogClosed, and the new one heads the
    // recent-file list.
    EXPECT_EQ(HeaderState(current), kLogClosed) << "the previous log was closed properly";
    EXPECT_EQ(p->recent.front(), Data("other.lg8"));
}

// Same question as for opening; on No no copy file may appear.
TEST_F(LogCommands, SavingTheLogAsAnotherFileAsksWhileOnline) {
    StartRunning();
    p->com1.bp.cnr = 1;
    GoOnline(*p);
    host.answers = {NoticeAnswer::No};
    EXPECT_FALSE(SaveLogCommand(*p, Data("copy.lg8")));
    EXPECT_FALSE(std::filesystem::exists(Data("copy.lg8")));
    EXPECT_TRUE(p->einst.online);

    host.answers = {NoticeAnswer::Yes};
    EXPECT_TRUE(SaveLogCommand(*p, Data("copy.lg8")));
    EXPECT_FALSE(p->einst.online);
    EXPECT_EQ(HeaderState(Data("copy.lg8")), kLogClosed);
    // The copy is written elsewhere while the program keeps recording into its own log.
    EXPECT_EQ(p->av.dtlog, Data("Vt8Log.lg8")) << "the log stays the log";
    EXPECT_EQ(p->recent.front(), Data("copy.lg8"));
}

// Settings with the daily-log option and online on are written before the start, with the clock
// one minute before midnight.
TEST_F(LogCommands, TheDailyLogSwitchesAtMidnight) {
    T_Einst e = BuiltInSettings(1);
    e.opt[kOptDailyLog] = true;
    e.online = true;
    vt8::testing::WriteBytes(Data("Vt8Einst.cfg"), SettingsImage(e));
    storage.WriteDataDirectory(dataDir.dir());
    host.clock.setLocalTime(2024, 3, 5, 23, 59, 0);
    ASSERT_EQ(Start(), StartupResult::Running);
    p->com1.bp.cnr = 1;
    // Seven ticks bring the delayed opening of the ports, after which the log named for day 5 is
    // in use.
    Ticks(7);
    ASSERT_TRUE(p->einst.online);
    EXPECT_EQ(p->av.dtlog, Data("Vt8Log05.lg8"));

    // 60000 / 55 is 1090 ticks, plus 20 gives 1110 ticks of 55 ms, about 61 s, which carries the
    // clock past 00:00.
    Ticks(60000 / 55 + 20);  // past 00:00
    EXPECT_EQ(p->av.dtlog, Data("Vt8Log06.lg8"));
    EXPECT_EQ(HeaderState(Data("Vt8Log05.lg8")), kLogClosed);
    EXPECT_TRUE(std::filesystem::exists(Data("Vt8Log06.lg8")));
    // Switching logs does not take the program offline, and the online view stays shown.
    EXPECT_TRUE(p->einst.online);
    EXPECT_TRUE(p->einst.ausgonl);
}

TEST_F(LogCommands, AFailedLogWriteTakesTheProgramOfflineIntoANewLog) {
    StartRunning();
    p->com1.bp.cnr = 1;
    ASSERT_TRUE(OpenLogCommand(*p, Data("other.lg8")));
    // With logopt set, going online keeps other.lg8 instead of switching to the default log, so
    // the failure can be seen moving away from it.
    p->av.logopt = true;  // as when named on the command line
    GoOnline(*p);
    ASSERT_EQ(p->av.dtlog, Data("other.lg8"));
    host.notices.clear();
    p->av.logerr = true;
    // 32 ticks leave room for the tick's log-error check to come round.
    Ticks(32);
    EXPECT_FALSE(p->einst.online);
    EXPECT_FALSE(p->av.logerr);
    EXPECT_EQ(NoticeTexts(), std::vector<std::string>{Txt(p->av.TxtList, 1202)});
    // After the failure the program is back on the default log, with the online view still shown.
    EXPECT_EQ(p->av.dtlog, Data("Vt8Log.lg8"));
    EXPECT_TRUE(p->einst.ausgonl);
    // 64 more ticks bring no second notice, because logerr was cleared when the failure was
    // handled.
    Ticks(64);
    EXPECT_EQ(host.notices.size(), 1u);
}

}  // namespace
}  // namespace vt8::test
