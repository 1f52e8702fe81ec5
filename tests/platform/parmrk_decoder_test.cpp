/*
 * Checks ParmrkDecoder on streams marked the termios PARMRK way: 0xFF 0xFF is a data byte 0xFF,
 * 0xFF 0x00 X is byte X received with an error, and 0xFF 0x00 0x00 is a break. The decoder keeps
 * state between calls, so a mark split across reads must decode as if it had arrived whole, which
 * decodeInPieces checks at every cut.
 */
#include "platform/parmrk_decoder.h"

#include <gtest/gtest.h>

#include <vector>

namespace vt8::platform {
namespace {

using Bytes = std::vector<uint8_t>;

struct Decoded {
    Bytes data;
    bool byteError = false;
    bool lineBreak = false;
    bool operator==(const Decoded&) const = default;
};

// Feeds the stream in pieces cut at the given positions, decoding in place.
Decoded decodeInPieces(const Bytes& stream, const std::vector<size_t>& cuts) {
    ParmrkDecoder decoder;
    Decoded d;
    size_t from = 0;
    std::vector<size_t> ends = cuts;
    ends.push_back(stream.size());
    for (const size_t to : ends) {
        Bytes piece(stream.begin() + static_cast<long>(from), stream.begin() + static_cast<long>(to));
        // The output is the input buffer itself, so the decoder must never write ahead of what it
        // has read; r.count is how many decoded bytes lie at the start of piece.
        const auto r = decoder.decode(piece.data(), piece.size(), piece.data());
        EXPECT_LE(r.count, piece.size());
        d.data.insert(d.data.end(), piece.begin(), piece.begin() + static_cast<long>(r.count));
        d.byteError |= r.byteError;
        d.lineBreak |= r.lineBreak;
        from = to;
    }
    return d;
}

struct Case {
    const char* name;
    Bytes stream;
    Decoded expected;
};

// Each expected result must hold both for the whole stream in one call and for any cut, since both
// tests use these cases.
const std::vector<Case> kCases{
    {"plain data", {0x00, 0x10, 0x68, 0x7F, 0xFE}, {{0x00, 0x10, 0x68, 0x7F, 0xFE}}},
    {"doubled 0xFF is one data byte", {0x68, 0xFF, 0xFF, 0x16}, {{0x68, 0xFF, 0x16}}},
    {"byte with error kept and flagged", {0x68, 0xFF, 0x00, 0x41, 0x16}, {{0x68, 0x41, 0x16}, true}},
    {"error on a 0xFF byte", {0xFF, 0x00, 0xFF}, {{0xFF}, true}},
    {"break carries no byte", {0x01, 0xFF, 0x00, 0x00, 0x02}, {{0x01, 0x02}, false, true}},
    {"marks back to back", {0xFF, 0xFF, 0xFF, 0x00, 0x00, 0xFF, 0x00, 0x33, 0xFF, 0xFF},
     {{0xFF, 0x33, 0xFF}, true, true}},
    {"lone 0xFF before data is flagged", {0xFF, 0x41, 0x42}, {{0x41, 0x42}, true}},
};

TEST(ParmrkDecoder, DecodesMarkedStreams) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(decodeInPieces(c.stream, {}), c.expected);
    }
}

TEST(ParmrkDecoder, GivesTheSameResultWhereverAReadCutsTheStream) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.name);
        // Cuts at 0 and at the end give an empty piece, which must change nothing.
        for (size_t cut = 0; cut <= c.stream.size(); ++cut)
            EXPECT_EQ(decodeInPieces(c.stream, {cut}), c.expected) << "cut at " << cut;
        std::vector<size_t> everyByte;
        for (size_t i = 1; i < c.stream.size(); ++i) everyByte.push_back(i);
        EXPECT_EQ(decodeInPieces(c.stream, everyByte), c.expected) << "one byte per read";
    }
}

// After 0x10 0xFF 0x00 the decoder waits for the mark's third byte; reset forgets it, so the
// following 0x00 is plain data and not the end of a break.
TEST(ParmrkDecoder, ResetDropsAHalfReceivedMark) {
    ParmrkDecoder decoder;
    Bytes b{0x10, 0xFF, 0x00};
    EXPECT_EQ(decoder.decode(b.data(), b.size(), b.data()).count, 1u);
    EXPECT_TRUE(decoder.inMark());
    decoder.reset();
    EXPECT_FALSE(decoder.inMark());
    Bytes next{0x00, 0x20};
    const auto r = decoder.decode(next.data(), next.size(), next.data());
    EXPECT_EQ(Bytes(next.begin(), next.begin() + static_cast<long>(r.count)), (Bytes{0x00, 0x20}));
    EXPECT_FALSE(r.lineBreak);
}

}  // namespace
}  // namespace vt8::platform
