/*
 * Feeds byte blocks to the ports through the LinkTest fixture and checks how the receiver cuts
 * them into logged frames: the status and length of each, deadlines that close partial frames,
 * line errors, and the wake-up of the send engine. Arrive delivers one block with optional
 * line-error flags, Wait lets time pass so deadlines can expire, and Lengths and Stats read the
 * logged entries. Cases clear logged first so these read only their own frames.
 */
#include "core/link/frame_receiver.h"

#include <gtest/gtest.h>

#include <numeric>
#include <random>

#include "core/link/channel.h"
#include "core/link/port_events.h"
#include "core/foundation/status_codes.h"
#include "support/link_fixture.h"

namespace vt8::test {
namespace {

// A long telegram of length class 3 for station 2 in direct mode.
const Bytes kTelegram = VariableFrame({0x02, 0x01, 0x00, 0x0D, 0xB1, 0xB2});

Bytes Concat(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

using FrameReceiver = LinkTest;

TEST_F(FrameReceiver, CutsTheStreamIntoFrames) {
    Bytes badSum = kTelegram;
    // Byte 10 of the 12-byte telegram is the checksum; flipping it keeps the length intact.
    badSum[10] ^= 0xFF;
    const struct {
        const char* name;
        Bytes bytes;
        std::vector<int> lengths;
        std::vector<int> stats;
    } cases[] = {
        {"telegram", kTelegram, {12}, {40}},
        {"checksum wrong, still 12 bytes", badSum, {12}, {28}},
        {"length below 4 closes after four bytes", {0x68, 0x03, 0x03, 0x68}, {4}, {8}},
        {"length bytes differ", {0x68, 0x06, 0x07, 0x68}, {4}, {8}},
        {"fixed frame", FixedFrame(0x05, 0x00), {5}, {40}},
        {"start bytes inside a frame are data", VariableFrame({0x68, 0x01, 0x00, 0x0D, 0x68, 0x10}), {12}, {40}},
        {"bytes before a start byte", Concat({{0x55, 0x55}, FixedFrame(1, 0)}), {2, 5}, {5, 40}},
        {"a run without start byte closes at 36", Bytes(40, 0x55), {36, 4}, {5, 5}},
        {"frames back to back", Concat({kTelegram, FixedFrame(1, 0), kTelegram}), {12, 5, 12}, {40, 40, 40}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logged.clear();
        Arrive(prog.com1, c.bytes);
        Wait(1000);
        EXPECT_EQ(Lengths(), c.lengths);
        EXPECT_EQ(Stats(), c.stats);
        // After each case nothing may stay buffered for the next one.
        EXPECT_EQ(prog.com1.em.bnr, 0);
    }
}

TEST_F(FrameReceiver, AFrameSplitOverTwoBlocksIsOneFrameWithinTheTimeOut) {
    for (size_t cut = 1; cut < kTelegram.size(); ++cut) {
        SCOPED_TRACE(cut);
        logged.clear();
        Arrive(prog.com1, Bytes(kTelegram.begin(), kTelegram.begin() + cut));
        // Waiting exactly TOut must not close the frame, so the second part still completes it.
        Wait(prog.com1.em.TOut);  // not yet past the deadline
        EXPECT_TRUE(logged.empty());
        Arrive(prog.com1, Bytes(kTelegram.begin() + cut, kTelegram.end()));
        EXPECT_EQ(Stats(), std::vector<int>{40});
    }
}

TEST_F(FrameReceiver, TheTickClosesAFrameWhoseDeadlinePassed) {
    ASSERT_EQ(prog.com1.em.TOut, 373u);  // round(704000 / 9600) + 300
    Arrive(prog.com1, Bytes(kTelegram.begin(), kTelegram.begin() + 8));
    Wait(373);
    // The deadline check is strict: 373 ms keeps the frame open, 374 closes it.
    EXPECT_TRUE(logged.empty()) << "closed at the deadline, not after it";
    Wait(1);
    EXPECT_EQ(Lengths(), std::vector<int>{8});
    EXPECT_EQ(Stats(), std::vector<int>{kStatFrameLength});

    // The rest comes too late: bytes without a start byte, with the shorter
    // deadline of 60 + round(44000 / baud) ms.
    Arrive(prog.com1, Bytes(kTelegram.begin() + 8, kTelegram.end()));
    // 60 + round(44000 / 9600) = 65 ms, so nothing new at 65 and the four stray bytes close at 66.
    Wait(65);
    EXPECT_EQ(logged.size(), 1u);
    Wait(1);
    EXPECT_EQ(Lengths(), (std::vector<int>{8, 4}));
    EXPECT_EQ(Stats(), (std::vector<int>{kStatFrameLength, kStatNoStartByte}));
}

TEST_F(FrameReceiver, LineErrorsCloseTheFrameAfterTheirBlock) {
    Bytes badSum = kTelegram;
    badSum[10] ^= 1;
    const struct {
        const char* name;
        Bytes bytes;
        std::vector<int> stats;
    } cases[] = {
        {"frame ending the block", kTelegram, {kStatLineErrorInFrame}},
        {"checksum wrong too", badSum, {kStatLineErrorInFrame}},
        {"bytes follow the frame", Concat({kTelegram, {0x55}}), {kStatSound, kStatLineError}},
        {"fixed frames carry no line error", FixedFrame(1, 0), {kStatSound}},
        {"half a frame", Bytes(kTelegram.begin(), kTelegram.begin() + 6), {kStatFrameLength}},
        {"an error without data", {}, {kStatLineError}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        logged.clear();
        // A line error closes whatever the block left open at once, and a frame ending the block
        // takes the error status.
        Arrive(prog.com1, c.bytes, kLineParity);
        EXPECT_EQ(Stats(), c.stats) << "closed at once, not by the tick";
        // The error flags are consumed once the frames are logged.
        EXPECT_EQ(prog.com1.em.fehl, 0);
    }
}

TEST_F(FrameReceiver, ABreakAddsBit6ToTheLineErrors) {
    SetMode(3);  // the terminal keeps the errors where the receiver would clear them
    // The terminal mode needs a byte consumer; this one drops the bytes.
    prog.onTerminalByte = [](uint8_t) {};
    Arrive(prog.com1, {0x41}, kLineBreak | kLineFraming);
    // The break shows as 64 on top of the framing flag.
    EXPECT_EQ(prog.com1.em.fehl, 64 | kLineFraming);
}

TEST_F(FrameReceiver, ReadsInBlocksOf269) {
    Arrive(prog.com1, Bytes(600, 0x55));
    // Reads happen 269 bytes at a time: 600 = 269 + 269 + 62.
    EXPECT_EQ(port1.readSizes, (std::vector<size_t>{269, 269, 62}));
    Wait(1000);
    const std::vector<int> lengths = Lengths();
    EXPECT_EQ(std::accumulate(lengths.begin(), lengths.end(), 0), 600);
}

TEST_F(FrameReceiver, Mode0WaitsLongerForItsFirstFrame) {
    SetMode(0);
    Arrive(prog.com1, Bytes(300, 0x55));
    Wait(1000);
    // Mode 0 cuts the first run at 269 bytes, not at 36 as direct mode does.
    EXPECT_EQ(Lengths(), (std::vector<int>{269, 31}));
}

TEST_F(FrameReceiver, EveryFrameWakesTheSendEngine) {
    Arrive(prog.com1, Concat({kTelegram, FixedFrame(1, 0)}));
    Arrive(prog.com2, kTelegram);
    std::vector<intptr_t> channels;
    for (const FakeHost::Posted& m : host.takePosted())
        if (m.message == HostMessage::EngineStep) channels.push_back(m.wParam);
    EXPECT_EQ(channels, (std::vector<intptr_t>{1, 1, 2}));
}

// Whatever arrives, in whatever blocks and with whatever pauses and line
// errors, ends in frames with a status, and no byte is lost or left behind.
TEST_F(FrameReceiver, RandomStreamsAlwaysEndInFrames) {
    // A fixed seed makes every run repeatable.
    std::mt19937 random(20240601);
    // Start, end and small length bytes, so partial and misleading headers turn up often.
    const uint8_t likely[] = {0x68, 0x10, 0x16, 0x04, 0x05, 0x06, 0x00};
    for (int mode : {2, 0, 1}) {
        SetMode(mode);
        for (int run = 0; run < 150; ++run) {
            logged.clear();
            size_t fed = 0;
            const int blocks = 1 + static_cast<int>(random() % 8);
            for (int k = 0; k < blocks; ++k) {
                Bytes block(random() % 700);
                for (uint8_t& b : block)
                    b = random() % 3 == 0 ? likely[random() % sizeof likely] : static_cast<uint8_t>(random());
                // Now and then a well-formed frame, so that lengths are met.
                if (random() % 4 == 0) block.insert(block.begin() + static_cast<long>(block.size() / 2),
                                                    kTelegram.begin(), kTelegram.end());
                // Roughly one block in ten carries a framing error.
                const uint8_t errors = random() % 10 == 0 ? kLineFraming : 0;
                fed += block.size();
                Arrive(prog.com1, block, errors);
                Wait(random() % 500);
            }
            Wait(1000);
            // After the final wait every open frame must have been closed.
            ASSERT_EQ(prog.com1.em.bnr, 0) << "mode " << mode << " run " << run;
            int held = 0;
            for (const T_Telegramm& te : logged) {
                ASSERT_NE(te.stat, 0);
                ASSERT_GE(te.lg, 0);
                ASSERT_LE(te.lg, 270);
                held += te.lg;
            }
            // In direct mode nothing is reclassified: every byte is in an entry.
            if (mode == 2) {
                // Summed entry lengths must equal the bytes fed, so none were dropped or counted
                // twice.
                ASSERT_EQ(held, static_cast<int>(fed)) << "run " << run;
            }
        }
    }
}

}  // namespace
}  // namespace vt8::test
