// The programming device against the simulated station, on the fake clock:
// reading, writing with the image adjustments, comparing, the station
// parameters, and every way a station can fail.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>

#include "core/foundation/shared_routines.h"
#include "core/progdevice/prog_commands.h"
#include "core/progdevice/prog_memory.h"
#include "core/progdevice/station_params.h"
#include "progdevice/prog_test_support.h"
#include "support/fake_clock.h"
#include "support/settings_fixtures.h"

namespace vt8::test {
namespace {

// Compares the four line fields one by one.
bool SameLine(const LineSettings& a, const LineSettings& b) {
    return a.baud == b.baud && a.dataBits == b.dataBits && a.parity == b.parity && a.stopBits == b.stopBits;
}

// True when text occurs as a contiguous run anywhere in bytes.
bool Contains(const std::vector<uint8_t>& bytes, std::string_view text) {
    return std::search(bytes.begin(), bytes.end(), text.begin(), text.end()) != bytes.end();
}

struct Bench {
    Bench() {
        host.clock.setReadStep(1);
        p = ProgramWithCatalogue(host);
        // The program's com1 is pointed at the simulated port before the device is opened.
        p->com1.pCp = &port;
        d.pollsPort = true;
        OpenProgDevice(*p, d);
        // A pattern below the station parameter block, whose byte EFF9 has
        // bit 3 clear (so E809 is cleared on writing).
        for (uint32_t a = 0xE800; a < 0xEFF0; ++a) sim.memory[a] = static_cast<uint8_t>(a * 7 + 3);
        // The comma expression stores the range member into the dialog's answer and then returns
        // true, so the dialog is always accepted; the file dialogs work the same way with file.
        dialogs.askRange = [this](std::string& r) { return (r = range), true; };
        dialogs.openFile = dialogs.saveFile = [this](std::string& f) { return (f = file), true; };
    }
    // tag is one of the kProg command constants.
    void run(int tag) { RunProgCommand(*p, d, tag, dialogs); }
    std::string T(int n) const { return Txt(p->av.TxtList, n); }

    FakeHost host;
    std::unique_ptr<Program> p;
    StationSim sim;
    // Members are built in declaration order, so sim and host.clock exist before port is given
    // them, and d before log.
    SimPort port{sim, host.clock};
    ProgDevice d;
    LogRecorder log{d};
    ProgDialogs dialogs;
    std::string range = "E800-EFFF";
    std::string file;
};

TEST(ProgDevice, ReadsTheRangeE800ToEFFFIntoTheImage) {
    Bench b;
    b.run(kProgReadStation);
    ASSERT_FALSE(b.d.error) << b.log.all();
    const T_FwpHeader& h = b.d.image.header;
    EXPECT_EQ(h.start, 0xE800);
    EXPECT_EQ(h.length, 0x800);
    EXPECT_EQ(h.count, 0x800);
    EXPECT_TRUE(std::equal(b.d.image.data.begin(), b.d.image.data.begin() + 0x800, b.sim.memory.begin() + 0xE800));
    EXPECT_EQ(h.sum, FwpChecksum(b.d.image.data.data(), 0x800));

    // The read sends X and then fl with the start and the length in hex and a CR; the log shows
    // the same 12 characters with the CR written as #13.
    EXPECT_TRUE(Contains(b.port.written, "X"));
    EXPECT_TRUE(Contains(b.port.written, "flE800~0800\r"));
    EXPECT_TRUE(b.log.has("Command (12): flE800~0800#13")) << b.log.all();
    EXPECT_TRUE(b.log.has("Block read: 2048 bytes, complete"));
    // The line is switched twice: to 9600 baud with 8 data bits for the transfer, then back to 300
    // baud with 7.
    ASSERT_EQ(b.port.switches.size(), 2u);
    EXPECT_TRUE(SameLine(b.port.switches[0], {9600, 8, 2, 2}));
    EXPECT_TRUE(SameLine(b.port.switches[1], {300, 7, 2, 2}));

    // A command that worked leaves only its outcome in the memo.
    ASSERT_EQ(b.d.log.lines.size(), 3u);
    EXPECT_NE(b.d.log.lines[0].find("Read FWP from station...: completed."), std::string::npos);
    EXPECT_EQ(b.d.log.lines[1], "");
    // The label shows the range and the low byte of the checksum.
    EXPECT_EQ(b.d.lblSp, "Memory image: E800-EFFF, checksum " + HexByte(static_cast<uint8_t>(h.sum)));
}

TEST(ProgDevice, WritesTheImageBackAdjustedAndComparesItWithAFile) {
    Bench b;
    testing::TempDir dir;
    b.file = dir / "station.fwp";
    b.run(kProgReadStation);
    // Every third byte is inverted, so the station's memory can only match if the write really
    // happened.
    for (size_t i = 0; i < 0x800; i += 3) b.d.image.data[i] ^= 0xFF;
    // E809 is given 0x55, which the write must clear because the Bench pattern leaves bit 3 of
    // EFF9 clear.
    b.d.image.data[0xE809 - 0xE800] = 0x55;
    b.port.written.clear();
    b.run(kProgWriteStation);
    ASSERT_FALSE(b.d.error) << b.log.all();

    // expected is taken from the image after the write, which adjusted the image in place.
    std::vector<uint8_t> expected(b.d.image.data.begin(), b.d.image.data.begin() + 0x800);
    EXPECT_EQ(expected[0xE809 - 0xE800], 0) << "byte E809 cleared because bit 3 of EFF9 is clear";
    EXPECT_TRUE(std::equal(expected.begin(), expected.end(), b.sim.memory.begin() + 0xE800));
    EXPECT_FALSE(b.sim.programming) << "IA ended programming";
    const std::string sent(b.port.written.begin(), b.port.written.end());
    // Programming is bracketed: IB before the fp block command and IA after it.
    const size_t ib = sent.find("IB\r"), fp = sent.find("fpE800~0800\r"), ia = sent.find("IA\r");
    ASSERT_NE(ib, std::string::npos);
    ASSERT_NE(fp, std::string::npos);
    ASSERT_NE(ia, std::string::npos);
    EXPECT_TRUE(ib < fp && fp < ia);
    EXPECT_TRUE(b.log.has("Block write: 2048 bytes, complete"));

    b.run(kProgSaveFile);
    ASSERT_FALSE(b.d.error) << b.log.all();
    EXPECT_EQ(b.p->av.dtfwp, b.file);
    b.run(kProgCompare);
    EXPECT_FALSE(b.d.error) << b.log.all();
    EXPECT_TRUE(b.log.has("Comparison with " + b.file + ": no differences"));

    // One station byte is changed so the comparison against the saved file must report exactly
    // that address.
    b.sim.memory[0xE805] = static_cast<uint8_t>(expected[5] + 1);
    b.run(kProgCompare);
    EXPECT_TRUE(b.d.error);
    EXPECT_TRUE(b.log.has("Address E805: file " + HexByte(expected[5]) + ", station " +
                          HexByte(static_cast<uint8_t>(expected[5] + 1))))
        << b.log.all();
    EXPECT_TRUE(b.log.has(": differences found"));
    EXPECT_EQ(b.d.image.header.length, 0x800) << "the image stays the file's";
}

TEST(ProgDevice, StationParametersAreReadEditedAndProgrammed) {
    Bench b;
    std::array<uint8_t, 16> seen{};
    // The editor records the block it is shown, sets station 7 and kUeb 25.6, and writes the block
    // back; the station then holds 7 at EFF8 and 255 at EFF6, with EFF0 unchanged.
    b.dialogs.editStationParams = [&](std::array<uint8_t, 16>& block) {
        seen = block;
        StationParams v = StationParamsFromBlock(b.p->av, block);
        v.station = 7;
        v.kUeb = 25.6;
        block = *StationBlockFromParams(b.p->av, v);
        return true;
    };
    std::vector<uint8_t> before(b.sim.memory.begin() + 0xEFF0, b.sim.memory.begin() + 0xF000);
    b.run(kProgStationParams);
    ASSERT_FALSE(b.d.error) << b.log.all();
    // The block shown to the editor is the station's 16 bytes EFF0 to EFFF as read.
    EXPECT_TRUE(std::equal(seen.begin(), seen.end(), before.begin()));
    EXPECT_EQ(b.sim.memory[0xEFF8], 7);
    EXPECT_EQ(b.sim.memory[0xEFF6], 255);
    EXPECT_EQ(b.sim.memory[0xEFF0], before[0]);
    EXPECT_TRUE(Contains(b.port.written, "fpEFF0~0010\r"));

    // Cancelled: nothing is written.
    b.port.written.clear();
    // An editor that returns false cancels, and neither IB nor an fp command is sent.
    b.dialogs.editStationParams = [](std::array<uint8_t, 16>&) { return false; };
    b.run(kProgStationParams);
    EXPECT_FALSE(Contains(b.port.written, "fp"));
    EXPECT_FALSE(Contains(b.port.written, "IB"));
}

// One way a station can fail, the command that meets it, and the log fragments it must produce.
struct FailureCase {
    const char* name;
    SimFault fault;
    bool faultOnWrite;  // the station misbehaves only once the block was read
    bool dead;
    int command;
    std::vector<std::string> logged;  // fragments expected in the log
};

TEST(ProgDevice, EveryFailureIsLoggedAndSetsTheErrorFlag) {
    const FailureCase cases[] = {
        {"no reply line", SimFault::NoReply, false, false, kProgReadStation,
         {"Reply line incomplete (0 characters): ", "The operation failed."}},
        {"changed echo", SimFault::Echo, false, false, kProgReadStation,
         {"Echo (12): flD800~0800#13", "Echo incomplete", "The operation failed."}},
        {"short block read", SimFault::Short, false, false, kProgReadStation,
         {"Block read: 1024 bytes, incomplete", "The operation failed."}},
        {"short block write", SimFault::Short, true, false, kProgStationParams,
         {"Block write: 8 bytes, incomplete", "The operation failed."}},
        {"no station", SimFault::None, false, true, kProgReadStation,
         {"Echo (0): ", "Echo incomplete", "The operation failed."}},
        {"IB unanswered", SimFault::NoReply, false, false, kProgWriteStation,
         {"Reply line incomplete", "IB failed"}},
    };
    for (const FailureCase& c : cases) {
        SCOPED_TRACE(c.name);
        Bench b;
        // For faultOnWrite cases the fault is armed only inside the parameter editor, after the
        // block has been read cleanly.
        b.sim.fault = c.faultOnWrite ? SimFault::None : c.fault;
        b.port.dead = c.dead;
        b.dialogs.editStationParams = [&](std::array<uint8_t, 16>&) {
            b.sim.fault = c.fault;
            return true;
        };
        // A 16-byte image at E800 gives the write command something to send.
        b.d.image.header = {{}, 0xE800, 16, 0, 0, 0, 0};
        const uint64_t before = b.host.clock.elapsedMs();
        b.run(c.command);
        EXPECT_TRUE(b.d.error);
        for (const std::string& f : c.logged) EXPECT_TRUE(b.log.has(f)) << f << "\n" << b.log.all();
        EXPECT_TRUE(b.log.has("Error!"));
        if (c.fault == SimFault::NoReply) {
            // A missing reply must cost at least 48000 ms on the fake clock.
            EXPECT_GE(b.host.clock.elapsedMs() - before, 800u * 60) << "the first reply byte is awaited 800 ticks";
        }
        if (c.fault == SimFault::Echo) {
            // 0x06 never goes out once the echo differs from the command.
            EXPECT_FALSE(Contains(b.port.written, "\x06")) << "no transfer after a bad echo";
        }
    }
}

TEST(ProgDevice, APortThatHasClosedEndsTheJobAtOnce) {
    Bench b;
    b.port.closed = true;
    const uint64_t before = b.host.clock.elapsedMs();
    b.run(kProgReadStation);
    EXPECT_TRUE(b.d.error);
    EXPECT_TRUE(b.log.has("Echo incomplete")) << b.log.all();
    EXPECT_TRUE(b.log.has("The operation failed.")) << b.log.all();
    // A closed port must fail fast: under 1000 ms on the fake clock.
    EXPECT_LT(b.host.clock.elapsedMs() - before, 1000u) << "nothing is awaited from a closed port";
}

TEST(ProgDevice, TestModeToleratesAMissingReplyLine) {
    Bench b;
    // In test mode a missing reply line is only logged; the block is still read in full.
    b.p->av.test = true;
    b.sim.fault = SimFault::NoReply;
    b.run(kProgReadStation);
    EXPECT_FALSE(b.d.error) << b.log.all();
    EXPECT_TRUE(b.log.has("Reply line incomplete"));
    EXPECT_EQ(b.d.image.header.length, 0x800);
}

TEST(ProgDevice, CommandsThatMustNotTouchTheStation) {
    {
        SCOPED_TRACE("address range refused");
        Bench b;
        b.range = "F000-E800";
        b.run(kProgReadStation);
        EXPECT_TRUE(b.d.error);
        EXPECT_TRUE(b.log.has("Invalid address range: F000-E800"));
        EXPECT_TRUE(b.port.written.empty());
        EXPECT_EQ(b.d.rangeText, "F000-E800") << "kept for the next time";
    }
    {
        SCOPED_TRACE("programming declined");
        Bench b;
        b.d.image.header = {{}, 0xE800, 16, 0, 0, 0, 0};
        b.host.answers.push_back(NoticeAnswer::No);
        b.run(kProgWriteStation);
        EXPECT_FALSE(b.d.error);
        EXPECT_TRUE(b.port.written.empty());
        ASSERT_EQ(b.host.notices.size(), 1u);
        EXPECT_EQ(b.host.notices[0].text, "Write the data to the station now?");
    }
    {
        SCOPED_TRACE("image over 4096 bytes");
        Bench b;
        // 4097 bytes is one over the 4096 the write accepts; it is refused before the confirmation
        // notice, so no notice is shown and nothing is sent.
        b.d.image.header = {{}, 0xE000, 4097, 0, 0, 0, 0};
        b.run(kProgWriteStation);
        EXPECT_TRUE(b.d.error);
        EXPECT_TRUE(b.log.has(b.T(1066)));
        EXPECT_TRUE(b.port.written.empty());
        EXPECT_TRUE(b.host.notices.empty());
    }
}

TEST(ProgDevice, ImageAdjustmentsBeforeWriting) {
    struct Case {
        uint16_t start, length;
        uint8_t eff9;
        int clearedIndex;  // -1: nothing changes
    } cases[] = {
        {0xE800, 0x800, 0x00, 0xE809 - 0xE800},
        {0xE800, 0x800, 0x08, -1},    // bit 3 set
        {0xE809, 0x7F1, 0x00, 0},     // E809 is the first byte
        {0xE80A, 0x7F6, 0x00, -1},    // starts after E809
        {0xE800, 0x7F9, 0x00, -1},    // ends at EFF8, before EFF9
        {0xE000, 0x1000, 0x00, 0},    // an image at E000 loses its first byte only
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(HexWord(c.start) + "+" + std::to_string(c.length));
        FwpImage image;
        std::fill(image.data.begin(), image.data.end(), 0xAA);
        image.header.start = c.start;
        image.header.length = c.length;
        // EFF9 is only set when it lies inside the image; otherwise every byte keeps 0xAA.
        if (0xEFF9 >= c.start && 0xEFF9 < c.start + c.length) image.data[0xEFF9 - c.start] = c.eff9;
        const std::vector<uint8_t> before = image.data;
        AdjustImageForStation(image);
        for (size_t i = 0; i < c.length; ++i)
            EXPECT_EQ(image.data[i], static_cast<int>(i) == c.clearedIndex ? 0 : before[i]) << i;
        EXPECT_EQ(image.header.sum, FwpChecksum(image.data.data(), c.length));
    }
}

TEST(StationSimulator, NoiseAndHalfCommandsNeverTakeItOutOfItsMemory) {
    std::mt19937 rng(7);
    // The pieces include ranges running past FFFF and longer than 8192 bytes, a lone ACK and loose
    // CRs, mixed with random bytes.
    const std::string pieces[] = {"X", "IB\r", "IA\r", "fpFFF0~0020\r", "flFFFF~0001\r", "fp0000~2001\r",
                                  "flE800~0010\r", "fpE800~0004\r", "\x06", "~~~~", "\r"};
    StationSim sim;
    uint32_t now = 0;
    for (int round = 0; round < 20000; ++round) {
        if (rng() % 3 == 0) {
            for (char c : pieces[rng() % std::size(pieces)]) SimReceive(sim, static_cast<uint8_t>(c), now);
        } else {
            SimReceive(sim, static_cast<uint8_t>(rng()), now);
        }
        now += rng() % 600;
        // Every action the simulator has due by now is drained before the next byte.
        while (SimNextAction(sim, now).kind != SimAction::None) {
        }
        // Memory stays 64 KiB and the command buffer never grows past 32 bytes.
        ASSERT_EQ(sim.memory.size(), 0x10000u);
        ASSERT_LE(sim.command.size(), 32u);
    }
}

TEST(ProgDevice, ReceiveRingDropsStaleBytesAndWhatDoesNotFit) {
    ProgRing ring;
    RingPut(ring, 1);
    RingPut(ring, 2);
    // ClearRing drops bytes already queued, so a later put is taken first.
    ClearRing(ring);
    EXPECT_TRUE(RingEmpty(ring));
    RingPut(ring, 3);
    EXPECT_EQ(RingTake(ring), 3);
    // kRingSize + 10 puts into a ring that holds kRingSize - 1 lose 11 bytes; the oldest are kept,
    // in order, and a take from the empty ring then gives 0.
    for (size_t i = 0; i < kRingSize + 10; ++i) RingPut(ring, static_cast<uint8_t>(i));
    EXPECT_EQ(ring.lost, 11u);
    for (size_t i = 0; i < kRingSize - 1; ++i) ASSERT_EQ(RingTake(ring), static_cast<uint8_t>(i));
    EXPECT_FALSE(RingTake(ring));
}

}  // namespace
}  // namespace vt8::test
