// Appending to the log: stamping, numbering, counting, the log filter, the
// online buffer, and the file the store writes, checked by an independent
// reading of its bytes.
#include <gtest/gtest.h>

#include "core/log/filter.h"
#include "core/log/log_file.h"
#include "core/log/log_store.h"
#include "log_file_parser.h"
#include "log_fixtures.h"

namespace vt8 {
namespace {

using namespace logtest;

// Each test gets a fresh host, temporary folder and program, so files, numbers and counters never
// carry over from one test to the next; name is the log path the helpers write to.
class LogStoreTest : public ::testing::Test {
protected:
    TestHost host;
    TempDir dir;
    std::string name = dir / "Vt8Log.lg8";
    std::unique_ptr<Program> p = MakeProgram(host);

    // Sets the ring size before opening and requires a newly created file, so every test's numbers
    // start from an empty log.
    void Open(int32_t maxlog) {
        p->ap.maxlog = maxlog;
        ASSERT_EQ(OpenLog(*p, name, false), LogOpenStatus::Created);
    }
    // Logs count telegrams with frame length lg on direction ek; the loop index goes into each
    // telegram so that consecutive frames differ.
    void Log(int count, int lg, uint8_t ek = 1) {
        for (int i = 0; i < count; ++i) {
            T_Telegramm te = Tele(lg, ek, 40, static_cast<uint8_t>(i));
            LogTel(*p, te);
        }
    }
    // Closes first so the file is in its closed state, then reads it with the test's own parser
    // rather than the store's reader.
    ParsedLog CloseAndParse() {
        CloseLog(*p, name);
        return ParseClosedLog(ReadBytes(name));
    }
};

// Page counts grow with maxlog and are clamped at both ends: zero or a negative value gives a
// single page, and very large values stop at kMaxPages.
TEST(LogFormat, RingSizeFollowsMaxlog) {
    EXPECT_EQ(PageCountFor(0), 1);
    EXPECT_EQ(PageCountFor(1), 32);
    EXPECT_EQ(PageCountFor(10), 313);
    EXPECT_EQ(PageCountFor(50), 1563);
    EXPECT_EQ(PageCountFor(2000), kMaxPages);
    EXPECT_EQ(PageCountFor(-5), 1);
    EXPECT_EQ(PageCountFor(1 << 30), kMaxPages);
}

// LogTel writes the number, the stamp and the lengths back into the caller's telegram; lgv is the
// previous entry's length, so the first entry has 0 and the second points back 34 bytes.
TEST_F(LogStoreTest, StampsNumbersAndChainsTheCallersRecord) {
    Open(1);
    p->timeBase.QuickSync(host);  // stamps follow the time base, as when going online
    T_Telegramm a = Tele(1);
    LogTel(*p, a);
    host.ms += 20;
    // A later clock reading with a changed millisecond field must still give b a later stamp than
    // a.
    host.now.wMilliseconds = 999;
    T_Telegramm b = Tele(0);
    LogTel(*p, b);
    EXPECT_EQ(a.nr, 1);
    EXPECT_EQ(b.nr, 2);
    // The expected stamp is 10:30:15.250 on the host's date, taken from the time base after
    // QuickSync.
    EXPECT_DOUBLE_EQ(a.dt, MakeDateTime(2024, 3, 12, (10 * 3600 + 30 * 60 + 15) * 1000 + 250));
    EXPECT_GT(b.dt, a.dt);
    EXPECT_EQ(a.lga, 34);  // lg 1 takes 34 bytes
    EXPECT_EQ(a.lgv, 0);
    EXPECT_EQ(b.lga, 32);  // lg 0 takes 32
    EXPECT_EQ(b.lgv, 34);
    EXPECT_EQ(p->log.st.firstNr, 1);
    EXPECT_EQ(p->log.st.lastNr, 2);
}

// 700 entries with lengths 0..270 and directions 1..4 span several pages but stay inside the
// 32-page ring, so nothing is dropped and page 0 is still the oldest.
TEST_F(LogStoreTest, ClosedLogMatchesTheLayoutByteForByte) {
    Open(1);
    for (int i = 0; i < 700; ++i) {
        T_Telegramm te = Tele(i % 271, static_cast<uint8_t>(1 + i % 4), 40, static_cast<uint8_t>(i));
        host.ms += 7;
        LogTel(*p, te);
    }
    const ParsedLog log = CloseAndParse();
    EXPECT_TRUE(log.errors.empty()) << ::testing::PrintToString(log.errors);
    EXPECT_EQ(log.pageCount, 32);
    EXPECT_EQ(log.oldest, 0);
    EXPECT_GT(log.write, 2);  // several pages
    ASSERT_EQ(log.entries.size(), 700u);
    EXPECT_EQ(log.first, 1);
    EXPECT_EQ(log.last, 700);
    // The spot checks cover the shortest frame, the longest (270), the length wrapping back to 0
    // at index 271, and the last entry.
    for (int i : {0, 1, 270, 271, 699}) {
        const ParsedEntry& e = log.entries[i];
        EXPECT_EQ(e.lg, i % 271);
        EXPECT_EQ(e.ek, 1 + i % 4);
        // Built with direction 1 for every index, since only the frame bytes are compared here and
        // the direction is checked above.
        const T_Telegramm want = Tele(i % 271, 1, 40, static_cast<uint8_t>(i));
        EXPECT_EQ(e.frame, std::string(reinterpret_cast<const char*>(want.b), e.lg));
    }
}

// Each lg 0 entry takes 32 bytes after a 64-byte page start, so 1022 entries end exactly at 32768
// and the page is still the write page; the 1023rd entry starts page 1 at offset 64.
TEST_F(LogStoreTest, PageIsFilledToItsLastByteBeforeTheNextStarts) {
    Open(1);
    Log(1022, 0);  // 64 + 1022 * 32 = 32768
    EXPECT_EQ(p->log.st.writePage, 0);
    Log(1, 0);
    EXPECT_EQ(p->log.st.writePage, 1);
    const ParsedLog log = CloseAndParse();
    EXPECT_TRUE(log.errors.empty()) << ::testing::PrintToString(log.errors);
    ASSERT_EQ(log.entries.size(), 1023u);
    EXPECT_EQ(log.entries[1021].ofs, 32768 - 32);
    EXPECT_EQ(log.entries[1022].page, 1);
    EXPECT_EQ(log.entries[1022].ofs, 64);
}

// With one page there is nowhere to move, so the 1023rd entry empties the page and numbering
// carries on: the first number becomes 1023 and the five new entries are 1023..1027.
TEST_F(LogStoreTest, SinglePageRingIsClearedWhenFullAndTheFirstNumberJumps) {
    Open(0);
    EXPECT_EQ(p->log.st.pageCount, 1);
    Log(1022, 0);
    Log(5, 0);
    EXPECT_EQ(p->log.st.firstNr, 1023);
    EXPECT_EQ(p->log.st.lastNr, 1027);
    const ParsedLog log = CloseAndParse();
    EXPECT_TRUE(log.errors.empty()) << ::testing::PrintToString(log.errors);
    ASSERT_EQ(log.entries.size(), 5u);
    EXPECT_EQ(+log.entries.front().nr, 1023);
}

// 3675 entries make 34 full pages plus 3 entries. The first 32 pages fill the ring; the 33rd, 34th
// and 35th pages reuse pages 0, 1 and 2, each dropping 108 entries. Writing therefore stops on
// page 2, page 3 is the oldest and the first kept number is 325.
TEST_F(LogStoreTest, FullRingDropsTheOldestPageAndMovesTheFirstNumber) {
    Open(1);                 // 32 pages
    // 302 bytes is 32 + 270; 108 of them plus the 64-byte page start take 32680 bytes, and a 109th
    // would pass 32768.
    Log(108 * 34 + 3, 270);  // 108 entries of 302 bytes fill a page
    EXPECT_EQ(p->log.st.writePage, 2);
    EXPECT_EQ(p->log.st.oldestPage, 3);
    EXPECT_EQ(p->log.st.firstNr, 3 * 108 + 1);
    const ParsedLog log = CloseAndParse();
    EXPECT_TRUE(log.errors.empty()) << ::testing::PrintToString(log.errors);
    // Once the ring has wrapped, every one of the 32 pages holds entries.
    EXPECT_EQ(log.inUse, 32);
    EXPECT_EQ(+log.entries.front().nr, 3 * 108 + 1);
    EXPECT_EQ(+log.entries.back().nr, 108 * 34 + 3);
    // The lower time stamp is the newest discarded entry's.
    EXPECT_NE(log.lowTime, 0);
}

// Each case first resets the counters of every direction, so the sums show exactly what one
// telegram added and that nothing reached another direction's counter.
TEST_F(LogStoreTest, CountsPerDirection) {
    Open(1);
    struct Case {
        uint8_t ek, stat, ta;
        int anz, fehl;
    };
    const Case cases[] = {
        {1, 40, 0, 1, 0}, {1, 39, 0, 1, 1}, {2, 11, 0, 1, 1}, {3, 43, 0, 0, 0},
        {3, 50, 0, 0, 0}, {3, 52, 0, 0, 0}, {4, 60, 4, 0, 0}, {4, 0, 4, 0, 1},
        {0, 0, 0, 0, 0},  // no direction: not counted
    };
    for (const Case& c : cases) {
        for (T_RiZaehler& z : p->zaehler) z = {};
        T_Telegramm te = Tele(3, c.ek, c.stat);
        te.ta = c.ta;
        LogTel(*p, te);
        int anz = 0, fehl = 0;
        for (const T_RiZaehler& z : p->zaehler) {
            anz += z.anz;
            fehl += z.fehl;
        }
        EXPECT_EQ(anz, c.anz) << int(c.ek) << "/" << int(c.stat);
        EXPECT_EQ(fehl, c.fehl) << int(c.ek) << "/" << int(c.stat);
        // Counter gives null for direction 0, so the per-direction check runs only where a counter
        // exists.
        if (T_RiZaehler* z = p->Counter(c.ek)) {
            EXPECT_EQ(z->anz, c.anz);
        }
    }
}

// A rejected telegram gets no number, no count and no onLogged call: of five telegrams only the
// two on direction 1 are numbered, as 1 and 2, and direction 2's counter stays at 0.
TEST_F(LogStoreTest, LogFilterRejectsWithoutNumberOrCount) {
    Open(1);
    p->ap.lflt.ekmsk = 1;  // E1 only
    NormaliseFilter(p->ap.lflt);
    p->ap.lflt.aktiv = 1;
    int seen = 0;
    p->onLogged = [&](const T_Telegramm&) { ++seen; };
    Log(1, 5, 1);
    Log(3, 5, 2);
    Log(1, 5, 1);
    EXPECT_EQ(seen, 2);
    EXPECT_EQ(p->log.st.lastNr, 2);
    EXPECT_EQ(p->Counter(2)->anz, 0);
    EXPECT_EQ(p->Counter(1)->anz, 2);

    // The number row sees numbers relative to the log, starting at 1.
    p->ap.lflt.ekmsk = 15;
    p->ap.lflt.zl[0] = {6, 1, 1, 2, 3};  // relative numbers 1..3
    NormaliseFilter(p->ap.lflt);
    Log(4, 5, 1);  // 3 is taken; 4 is not, and every later one is 4 again
    // Of the four telegrams only the first is stored, as number 3; the other three leave lastNr
    // unchanged.
    EXPECT_EQ(p->log.st.lastNr, 3);
}

// On an empty log the first candidate counts as relative number 1, so of three telegrams only that
// one is stored.
TEST_F(LogStoreTest, LogFilterNumberRowOnAnEmptyLogStartsAtOne) {
    Open(1);
    p->ap.lflt.zl[0] = {6, 1, 1, 0, 0};  // only the first entry
    NormaliseFilter(p->ap.lflt);
    p->ap.lflt.aktiv = 1;
    Log(3, 2);
    EXPECT_EQ(p->log.st.lastNr, 1);
}

// The online filter governs only the online buffer: the log numbers both telegrams, so the single
// buffered entry carries number 2 and length 36, that is 32 + 4.
TEST_F(LogStoreTest, OnlineBufferTakesPassingEntriesAndDropsTwoWhenFull) {
    Open(1);
    p->ap.aflt.ekmsk = 2;  // S1
    NormaliseFilter(p->ap.aflt);
    p->ap.aflt.aktiv = 1;
    Log(1, 4, 1);
    Log(1, 4, 2);
    OnlineBuffer& ob = p->log.online;
    EXPECT_EQ(ob.wi, 1);
    EXPECT_EQ(ob.te[0].ek, 2);
    EXPECT_EQ(ob.te[0].lga, 36);
    EXPECT_EQ(+ob.te[0].nr, 2);

    p->ap.aflt.aktiv = 0;
    ob.ri = ob.wi;  // the view has drawn everything
    // Sixteen more entries bring wi round to 1 again, past the reader; when the writer catches up
    // with ri, ri moves on two slots.
    Log(16, 4, 1);
    EXPECT_EQ(ob.wi, 1);
    EXPECT_EQ(ob.ri, 3);  // caught up with: the two oldest undrawn are gone
    // Clearing resets the write index and empties the slots, as the zero length left in slot 5
    // shows.
    OnlineClear(ob);
    EXPECT_EQ(ob.wi, 0);
    EXPECT_EQ(ob.te[5].lga, 0);
}

// Reads the open file's raw bytes at offsets 8 and 2024, independent of the parser; a save needs
// unsaved entries and kLogSaveIntervalMs since the last save.
TEST_F(LogStoreTest, EntriesReachTheFileWithinTheSaveInterval) {
    Open(1);
    Log(3, 10);
    host.ms += kLogSaveIntervalMs;
    LogPeriodic(*p);
    EXPECT_FALSE(p->log.unsaved);
    const std::string bytes = ReadBytes(name);
    int32_t openState = 0, last = 0;
    std::memcpy(&openState, bytes.data() + 8, 4);
    std::memcpy(&last, bytes.data() + 2024, 4);
    EXPECT_EQ(openState, 2128);  // open: not closed properly yet
    EXPECT_EQ(last, 3);
    Log(1, 10);
    EXPECT_TRUE(p->log.unsaved);  // the next save waits for the interval
    // Before the interval has passed, LogPeriodic saves nothing.
    LogPeriodic(*p);
    EXPECT_TRUE(p->log.unsaved);
    host.ms += kLogSaveIntervalMs;
    // Once the interval has passed, logging itself triggers the save, without LogPeriodic.
    Log(1, 10);
    EXPECT_FALSE(p->log.unsaved);
}

// Reopening a log that was already closed changes nothing in it, so logsave stays false and
// closing leaves its bytes as they were, even though a parameter in memory now differs.
TEST_F(LogStoreTest, UnchangedLogFromElsewhereIsClosedWithoutRewriting) {
    const std::string other = dir / "other.lg8";
    p->ap.maxlog = 1;
    ASSERT_EQ(OpenLog(*p, other, false), LogOpenStatus::Created);
    Log(5, 3);
    CloseLog(*p, name);
    const std::string before = ReadBytes(other);
    p->ap.mwbits8 = 123;  // would show in a rewritten header
    EXPECT_EQ(OpenLog(*p, other, false), LogOpenStatus::Opened);
    EXPECT_FALSE(p->av.logsave);
    CloseLog(*p, name);
    EXPECT_EQ(ReadBytes(other), before);
}

// Parameters are stored in the log file and taken over by a new program that opens it; the online
// filter comes back switched off, and normalising sets def.
TEST_F(LogStoreTest, OpeningTakesTheStoredParametersAndNormalisesFilters) {
    Open(1);
    p->ap.mwbits8 = 77;
    p->com1.bp.baud = 9600;
    p->ap.aflt.ekmsk = 3;
    p->ap.aflt.aktiv = 1;
    Log(2, 3);
    CloseLog(*p, name);
    auto q = MakeProgram(host);
    EXPECT_EQ(OpenLog(*q, name, false), LogOpenStatus::Opened);
    EXPECT_EQ(q->ap.mwbits8, 77);
    EXPECT_EQ(q->com1.bp.baud, 9600);
    EXPECT_EQ(q->ap.aflt.ekmsk, 3);
    EXPECT_EQ(q->ap.aflt.aktiv, 0);  // stored switched off
    EXPECT_EQ(q->ap.aflt.def, 1);
    // Logs nothing; numbering is checked on q below.
    Log(0, 0);
    T_Telegramm te = Tele(1);
    LogTel(*q, te);
    EXPECT_EQ(te.nr, 3);  // continues after the newest entry
}

// A daily log is kept while its first entry is at most one day old: exactly one day keeps the file
// and its three entries, while 26.4 hours (1.1 days) creates it anew, starting at number 0.
TEST_F(LogStoreTest, DailyLogIsKeptWithinADayAndCreatedAnewAfter) {
    host.now = {2024, 3, 2, 12, 0, 0, 0, 0};
    Open(1);
    Log(3, 3);
    CloseLog(*p, name);
    host.now.wDay = 13;  // the first entry is exactly one day old
    EXPECT_EQ(OpenLog(*p, name, true), LogOpenStatus::Opened);
    EXPECT_EQ(p->log.st.lastNr, 3);
    CloseLog(*p, name);

    host.now = {2024, 3, 1, 11, 21, 36, 0, 0};  // 1.1 days before the 13th
    ASSERT_EQ(OpenLog(*p, dir / "day11.lg8", false), LogOpenStatus::Created);
    Log(3, 3);
    CloseLog(*p, name);
    host.now.wDay = 13;
    EXPECT_EQ(OpenLog(*p, dir / "day11.lg8", true), LogOpenStatus::Created);
    EXPECT_EQ(p->log.st.lastNr, 0);
}

// AskDeleteLog shows a notice naming the file and acts only on Yes: No keeps the five entries, Yes
// empties the log, resets the counters and posts a view rebuild.
TEST_F(LogStoreTest, DeleteLogAsksAndStartsEmpty) {
    Open(1);
    Log(5, 3);
    host.answer = NoticeAnswer::No;
    EXPECT_FALSE(AskDeleteLog(*p));
    EXPECT_EQ(p->log.st.lastNr, 5);
    ASSERT_EQ(host.notices.size(), 1u);
    EXPECT_EQ(host.notices[0], "Delete log Vt8Log.lg8?");
    host.answer = NoticeAnswer::Yes;
    EXPECT_TRUE(AskDeleteLog(*p));
    EXPECT_EQ(p->log.st.lastNr, 0);
    EXPECT_EQ(p->Counter(1)->anz, 0);
    ASSERT_FALSE(host.posts.empty());
    EXPECT_EQ(host.posts.back().first, HostMessage::ViewRebuild);
    EXPECT_EQ(host.posts.back().second, 35);
    const ParsedLog log = CloseAndParse();
    EXPECT_TRUE(log.errors.empty()) << ::testing::PrintToString(log.errors);
    EXPECT_TRUE(log.entries.empty());
}

// SaveLogAs replaces the target's old contents with a byte copy of the closed log, then reopens
// the log, so the reader is open again and numbering goes on at 41.
TEST_F(LogStoreTest, SaveAsCopiesTheClosedLogAndCarriesOn) {
    Open(1);
    Log(40, 20);
    const std::string target = dir / "copy.lg8";
    WriteBytes(target, "old contents");
    EXPECT_TRUE(SaveLogAs(*p, target, name));
    EXPECT_EQ(ReadBytes(target), ReadBytes(name));
    const ParsedLog copy = ParseClosedLog(ReadBytes(target));
    EXPECT_TRUE(copy.errors.empty()) << ::testing::PrintToString(copy.errors);
    EXPECT_EQ(copy.entries.size(), 40u);
    EXPECT_TRUE(ReaderIsOpen(p->reader));
    T_Telegramm te = Tele(1);
    LogTel(*p, te);
    EXPECT_EQ(te.nr, 41);

    // A target in a folder that does not exist gives false and one notice.
    EXPECT_FALSE(SaveLogAs(*p, dir / "no/such/dir/x.lg8", name));
    EXPECT_EQ(host.notices.size(), 1u);
}

// RecoverFromLogError clears the error flag and switches to the default log given by name, opening
// it with its ten entries rather than creating it empty, and reports the write error in a notice.
TEST_F(LogStoreTest, WriteErrorContinuesInTheDefaultLogWithoutWipingIt) {
    Open(1);
    Log(10, 3);
    CloseLog(*p, name);
    const std::string other = dir / "other.lg8";
    ASSERT_EQ(OpenLog(*p, other, false), LogOpenStatus::Created);
    p->av.logerr = true;
    RecoverFromLogError(*p, name);
    EXPECT_FALSE(p->av.logerr);
    EXPECT_EQ(p->av.dtlog, name);
    EXPECT_EQ(p->log.st.lastNr, 10);  // the default log's entries are kept
    EXPECT_EQ(host.notices.back(), "Log file write error");
}

}  // namespace
}  // namespace vt8
