// A log damaged on its way: a copy cut short after its ring wrapped (down to
// a page), a length field gone wrong and an entry zeroed in the middle of a
// page. What can be read is read, what cannot is counted and said, the
// commands fail, and a log written from it says where entries are missing.
#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <filesystem>

#include "core/foundation/status_codes.h"
#include "core/foundation/text_encoding.h"
#include "fault_fixture.h"
#include "support/run_program.h"

namespace vt8::test {
namespace {

constexpr int kEntries = 12000;  // a ring of 32 pages wraps once and a half
constexpr int kLength = 132;     // the entry length of a telegram of 100 bytes

// A log closed properly whose ring has wrapped; returns its state.
T_LogState MakeWrappedLog(const std::string& file) {
    logtest::TestHost host;
    auto p = logtest::MakeProgram(host, 1);
    OpenLog(*p, file, false);
    for (int i = 0; i < kEntries; ++i) {
        T_Telegramm te = logtest::Tele(100, 1, 40, static_cast<uint8_t>(i));
        LogTel(*p, te);
    }
    CloseLog(*p, file);
    return p->log.st;
}

void PatchBytes(const std::string& file, off_t at, const void* bytes, size_t n) {
    FILE* f = std::fopen(file.c_str(), "r+b");
    ASSERT_NE(f, nullptr);
    std::fseek(f, at, SEEK_SET);
    std::fwrite(bytes, 1, n, f);
    std::fclose(f);
}

int64_t CountLines(const std::string& text) { return std::count(text.begin(), text.end(), '\n'); }

// The counts the text entries of a log written from a damaged one give.
int64_t MissingSaid(const LogSeen& log) {
    int64_t said = 0;
    for (const T_Telegramm& te : log.entries)
        if (te.stat == kStatText) said += std::stoll(ShortStringToUtf8(te.s0, sizeof te.s0));
    return said;
}

TEST(DamagedLog, WhatCanBeReadIsWrittenAndWhatCannotIsCounted) {
    enum Damage { Cut, LengthField, ZeroLength, ZeroEntry };
    const struct {
        const char* name;
        Damage damage;
        off_t cutTo;
        int64_t missed;  // -1: some
        const char* infoSays;
    } cases[] = {
        {"cut short", Cut, 886963, -1, "shorter than its header says"},
        {"cut to two pages", Cut, kPagesOfs + 2 * kPageSize, -1, "shorter than its header says"},
        {"cut to one page", Cut, kPagesOfs + kPageSize, -1, "shorter than its header says"},
        {"cut inside the first page", Cut, kPagesOfs + 5000, -1, "shorter than its header says"},
        {"length field", LengthField, 0, 1, "1 of its entries cannot be read"},
        {"zero length", ZeroLength, 0, 1, "1 of its entries cannot be read"},
        {"entry of zeros", ZeroEntry, 0, 1, "1 of its entries cannot be read"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logtest::TempDir dir;
        const std::string log = dir / "d.lg8";
        const T_LogState st = MakeWrappedLog(log);
        ASSERT_EQ(st.oldestPage, (st.writePage + 1) % st.pageCount);
        const int64_t all = int64_t{st.lastNr} - st.firstNr + 1;
        // Entry 10 of a page in the middle of the ring.
        const int32_t page = (st.writePage + 5) % st.pageCount;
        const off_t entry = PageOffset(page) + kPageHeadSize + 9 * kLength;
        if (c.damage == Cut) {
            // An interrupted copy: the header says more than the file holds.
            std::filesystem::resize_file(log, c.cutTo);
        } else if (c.damage == LengthField) {
            const uint16_t wrong = kLength + 2;  // two bytes more than it has
            PatchBytes(log, entry + offsetof(T_Telegramm, lga), &wrong, sizeof wrong);
        } else {
            const std::vector<uint8_t> zeros(c.damage == ZeroLength ? 2 : kLength, 0);
            PatchBytes(log, entry + (c.damage == ZeroLength ? offsetof(T_Telegramm, lga) : 0), zeros.data(),
                       zeros.size());
        }

        const std::vector<std::string> env = {"LC_ALL=C"};
        const ProgramRun info = RunCli({"info", log}, env);
        EXPECT_EQ(info.exitCode, 1) << info.out;
        EXPECT_NE(info.err.find(c.infoSays), std::string::npos) << info.err;
        if (c.missed < 0) {
            EXPECT_EQ(info.out.find("closed properly: yes"), std::string::npos) << info.out;
        }

        const ProgramRun json = RunCli({"export", log, "--json"}, env);
        EXPECT_EQ(json.exitCode, 1);
        const int64_t written = CountLines(json.out);
        const int64_t missed = all - written;
        if (c.missed >= 0) {
            EXPECT_EQ(missed, c.missed);
        }
        if (c.cutTo == 0 || c.cutTo > kPagesOfs + 2 * kPageSize) {
            EXPECT_GT(written, all / 3);
        }
        EXPECT_GT(missed, 0);
        EXPECT_NE(json.err.find(": " + std::to_string(missed) + " entries cannot be read and were skipped"),
                  std::string::npos)
            << json.err;
        if (c.missed < 0) {
            EXPECT_NE(info.out.find("entries that cannot be read: " + std::to_string(missed)), std::string::npos)
                << info.out;
        }

        // Every export says the same and fails.
        for (const char* target : {"--out", "--pcap"}) {
            const ProgramRun run = RunCli({"export", log, target, dir / "out"}, env);
            EXPECT_EQ(run.exitCode, 1) << target;
            EXPECT_NE(run.err.find(": " + std::to_string(missed) + " entries cannot be read and were skipped"),
                      std::string::npos)
                << target << ": " << run.err;
        }

        // A log written from it holds what could be read, and says where
        // the rest is missing.
        const std::string copy = dir / "copy.lg8";
        const ProgramRun lg8 = RunCli({"export", log, "--lg8", copy}, env);
        EXPECT_EQ(lg8.exitCode, 1);
        EXPECT_NE(lg8.err.find(std::to_string(missed) + " entries cannot be read"), std::string::npos) << lg8.err;
        EXPECT_EQ(lg8.err.find("error: \n"), std::string::npos) << "an empty message: " << lg8.err;
        const LogSeen seen = OpenAndWalk(copy);
        int64_t telegrams = 0;
        for (const T_Telegramm& te : seen.entries) telegrams += te.stat == kStatSound;
        EXPECT_EQ(telegrams, written);
        EXPECT_EQ(MissingSaid(seen), missed);
    }
}

}  // namespace
}  // namespace vt8::test
