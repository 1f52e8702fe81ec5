// Walking the log with the reader: over page boundaries, across the wrap of
// the ring, with the output filter, and while the log grows.
#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <functional>
#include <random>
#include <vector>

#include "core/log/filter.h"
#include "core/log/log_count.h"
#include "core/log/log_file.h"
#include "core/log/log_io.h"
#include "core/log/log_page.h"
#include "core/log/log_reader.h"
#include "core/log/program_reader.h"
#include "core/log/log_store.h"
#include "log_fixtures.h"

namespace vt8 {
namespace {

using namespace logtest;

class LogReaderTest : public ::testing::Test {
protected:
    TestHost host;
    TempDir dir;
    std::string name = dir / "Vt8Log.lg8";
    std::unique_ptr<Program> p = MakeProgram(host, 1);

    void SetUp() override { ASSERT_EQ(OpenLog(*p, name, false), LogOpenStatus::Created); }

    // Entries of varying length, directions 1 and 2 in turn.
    void Log(int count) {
        for (int i = 0; i < count; ++i) {
            T_Telegramm te = Tele(150 + (i * 37) % 121, static_cast<uint8_t>(1 + i % 2));
            LogTel(*p, te);
        }
    }
    int32_t Nr() { return ReaderEntry(p->reader).nr; }

    // Walks from the first to the last entry and back, checking that every
    // number comes once, in order.
    void ExpectFullWalk() {
        const int32_t first = p->log.st.firstNr, last = p->log.st.lastNr;
        ReaderToFirst(p->reader);
        ASSERT_EQ(Nr(), first);
        int32_t expect = first;
        while (ReaderNext(p->reader)) ASSERT_EQ(Nr(), ++expect);
        EXPECT_EQ(expect, last);
        while (ReaderPrev(p->reader)) ASSERT_EQ(Nr(), --expect);
        EXPECT_EQ(expect, first);
    }
};

TEST_F(LogReaderTest, WalksBothWaysOverPagesInMemoryAndOnDisk) {
    Log(500);  // about 3 pages, the last one only in memory
    OpenLogReader(*p, p->reader);
    EXPECT_EQ(Nr(), 500);  // opens at the last entry
    ExpectFullWalk();
    CloseLog(*p, name);
    ASSERT_EQ(OpenLog(*p, name, false), LogOpenStatus::Opened);
    OpenLogReader(*p, p->reader);
    ExpectFullWalk();
    EXPECT_TRUE(host.notices.empty());
}

TEST_F(LogReaderTest, WalksAcrossTheWrapOfTheRing) {
    Log(32 * 150);  // more than the 32 pages hold
    ASSERT_NE(p->log.st.oldestPage, 0);
    OpenLogReader(*p, p->reader);
    ExpectFullWalk();
    EXPECT_EQ(LogEntryCount(p->log), int64_t{p->log.st.lastNr} - p->log.st.firstNr + 1);
}

TEST_F(LogReaderTest, ReaderSeesTheLogGrowAtItsEnd) {
    OpenLogReader(*p, p->reader);
    EXPECT_EQ(ReaderEntry(p->reader).lga, 0);  // empty log
    EXPECT_FALSE(ReaderNext(p->reader));
    EXPECT_EQ(LogEntryCount(p->log), 0);
    Log(1);
    EXPECT_TRUE(ReaderNext(p->reader));
    EXPECT_EQ(Nr(), 1);
    Log(300);  // into the next pages
    int32_t n = 1;
    while (ReaderNext(p->reader)) ASSERT_EQ(Nr(), ++n);
    EXPECT_EQ(n, 301);
}

TEST_F(LogReaderTest, PassingStepsHonourTheOutputFilter) {
    Log(400);
    p->ap.aflt.ekmsk = 2;  // S1: the even numbers
    NormaliseFilter(p->ap.aflt);
    p->ap.aflt.aktiv = 1;
    OpenLogReader(*p, p->reader);
    ReaderToFirst(p->reader);
    EXPECT_EQ(Nr(), 1);
    ASSERT_TRUE(ReaderNextPassing(p->reader));
    EXPECT_EQ(Nr(), 2);
    ReaderMove(p->reader, 100);
    EXPECT_EQ(Nr(), 202);
    ReaderMove(p->reader, -3);
    EXPECT_EQ(Nr(), 196);
    ReaderMove(p->reader, 1000);  // stops at the last passing entry
    EXPECT_EQ(Nr(), 400);
    EXPECT_FALSE(ReaderNextPassing(p->reader));
    EXPECT_EQ(Nr(), 400);
    // Going back past the start stands on the first passing entry.
    ReaderMove(p->reader, -1000);
    EXPECT_EQ(Nr(), 2);
    EXPECT_FALSE(ReaderPrevPassing(p->reader));
    EXPECT_EQ(Nr(), 2);
    // Moves of 5000 and more step over every entry.
    ReaderToLast(p->reader);
    ReaderMove(p->reader, -5000);
    EXPECT_EQ(Nr(), 1);
}

TEST_F(LogReaderTest, OverwritingTheReadersPageIsCounted) {
    Log(10);
    OpenLogReader(*p, p->reader);
    ReaderToFirst(p->reader);
    EXPECT_FALSE(ReaderPageOverwritten(p->reader));
    Log(32 * 150);
    EXPECT_TRUE(ReaderPageOverwritten(p->reader));
    // The page under the reader changed; stepping from it stays safe.
    for (int i = 0; i < 300 && ReaderNext(p->reader);) ++i;
    ReaderToLast(p->reader);
    EXPECT_EQ(Nr(), p->log.st.lastNr);
}

// Counting a whole log page by page meets what a walk entry by entry
// meets: on a wrapped ring, with a damaged page, and in a file cut short.
TEST_F(LogReaderTest, CountingAllMeetsWhatAWalkMeets) {
    Log(32 * 150);
    CloseLog(*p, name);
    const std::string whole = ReadBytes(name);
    struct Case {
        const char* name;
        std::function<void(std::string&)> damage;
    };
    const Case cases[] = {
        {"intact", [](std::string&) {}},
        {"damaged page", [](std::string& f) { std::memset(f.data() + PageOffset(9) + 4000, 0x5A, 300); }},
        {"cut short", [](std::string& f) { f.resize(static_cast<size_t>(PageOffset(20)) + kPageSize / 2); }},
    };
    for (const Case& c : cases) {
        std::string file = whole;
        c.damage(file);
        WriteBytes(name, file);
        ASSERT_NE(OpenLog(*p, name, false, LogAccess::ReadOnly), LogOpenStatus::Refused) << c.name;
        int walkErrors = 0, countErrors = 0;
        LogReader walk, count;
        walk.onReadError = [&] { ++walkErrors; };
        count.onReadError = [&] { ++countErrors; };
        ReaderOpen(walk, p->log, nullptr);
        ReaderOpen(count, p->log, nullptr);
        ReaderToFirst(walk);
        while (ReaderNext(walk)) {}
        ReaderCountAll(count);
        EXPECT_EQ(count.steps, walk.steps) << c.name;
        EXPECT_EQ(countErrors, walkErrors) << c.name;
        EXPECT_EQ(ReaderEntriesMissed(count), ReaderEntriesMissed(walk)) << c.name;
        if (&c != &cases[0]) {
            EXPECT_GT(ReaderEntriesMissed(walk), 0) << c.name;
        }
        CloseLog(*p, name);
    }
}

TEST_F(LogReaderTest, ReaderOnAClosedLogShowsTheNoticeAndAnEmptyPage) {
    Log(5);
    CloseFile(p->log.fd);
    OpenLogReader(*p, p->reader);
    EXPECT_FALSE(ReaderIsOpen(p->reader));
    ASSERT_EQ(host.notices.size(), 1u);
    EXPECT_EQ(host.notices[0], "Log file cannot be read\n" + p->av.dtlog) << "says which file";
    EXPECT_EQ(ReaderEntry(p->reader).lga, 0);
}

}  // namespace
}  // namespace vt8

namespace vt8 {
namespace {

// A page with any bytes damaged is repaired into a chain that lga and lgv
// walk without checks, with rising numbers; damage to one length field
// loses only that entry.
TEST(PageRepair, AnyDamageLeavesAWalkableChain) {
    std::vector<uint8_t> good(kPageSize);
    LogStore s;
    s.st = NewLogState(2);
    int stored = 0;
    while (s.st.writePage == 0) {
        T_Telegramm te = logtest::Tele(20 + stored % 50);
        StoreEntry(s, te);
        ++stored;
        if (s.st.writePage == 0) std::memcpy(good.data(), s.page, kPageSize);
    }
    T_PageHead head = PageHeadOf(good.data());
    head.newestOfs = ScanPage(good.data()).newest - kPageHeadSize;
    SetPageHead(good.data(), head);
    const int32_t all = ScanPage(good.data()).count;

    std::mt19937 rng(7);
    for (int round = 0; round < 2000; ++round) {
        std::vector<uint8_t> page = good;
        const int hits = round < 1000 ? 1 : 1 + static_cast<int>(rng() % 8);
        // The last rounds damage the page head (the newest entry's offset) as well.
        const int32_t from = round < 1500 ? kPageHeadSize : 0;
        for (int i = 0; i < hits; ++i) page[from + rng() % (kPageSize - from)] ^= 1u << (rng() % 8);
        PageScan scan = ScanPage(page.data());
        if (scan.damaged) scan = RepairPage(page.data(), scan);
        int32_t ofs = kPageHeadSize, count = 0;
        uint16_t prev = 0;
        int32_t lastNr = 0;
        while (EntryLga(page.data(), ofs) != 0) {
            const T_Telegramm te = EntryAt(page.data(), ofs);
            ASSERT_EQ(te.lga, EntryLength(te.lg));
            ASSERT_EQ(te.lgv, prev);
            ASSERT_LE(ofs + te.lga, kPageSize);
            if (count > 0) {
                ASSERT_GT(te.nr, lastNr);
            }
            lastNr = te.nr;
            prev = te.lga;
            ++count;
            if (ofs == scan.newest) break;
            ofs += te.lga;
        }
        ASSERT_EQ(count, scan.count);
        ASSERT_EQ(ofs, count > 0 ? scan.newest : kPageHeadSize);
    }

    // One length field wrong in the middle: that entry alone is lost.
    std::vector<uint8_t> page = good;
    int32_t ofs = kPageHeadSize;
    for (int i = 0; i < 10; ++i) ofs += EntryLga(page.data(), ofs);
    const uint16_t wrong = EntryLga(page.data(), ofs) + 2;
    std::memcpy(page.data() + ofs + offsetof(T_Telegramm, lga), &wrong, 2);
    const PageScan repaired = RepairPage(page.data(), ScanPage(page.data()));
    EXPECT_EQ(repaired.count, all - 1);
}

}  // namespace
}  // namespace vt8
