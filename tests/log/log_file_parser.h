/*
 * Checks the bytes of a closed log file against its layout and collects each departure as a text
 * instead of stopping at the first one. ParseClosedLog reads the header fields and the state
 * block, then walks the ring of pages from the oldest page to the write page. On each page it
 * decodes the chain of entries into ParsedEntry values and compares the page head with what the
 * chain held. Entry numbers must run on without a gap across all pages, and the field readers
 * return zero rather than reading past the end.
 */
#pragma once
// Reads a log file from its bytes by the published layout alone, without the
// store's own records, so that the tests check what the store wrote against
// the format rather than against itself.
#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

namespace vt8::logtest {

// One decoded entry: the page and the in-page offset where it sat, plus its stored fields.
struct ParsedEntry {
    int32_t page = 0;
    int32_t ofs = 0;
    int32_t nr = 0;
    int16_t lg = 0;
    uint8_t ek = 0;
    uint8_t stat = 0;
    double dt = 0;
    std::string frame;  // the lg frame bytes
};

struct ParsedLog {
    std::vector<std::string> errors;  // every departure from the layout
    // Copied from the state block as stored, even when later checks on these values fail.
    int32_t pageCount = 0, oldest = 0, write = 0, inUse = 0, first = 0, last = 0;
    double lowTime = 0, newTime = 0;
    std::vector<ParsedEntry> entries;  // oldest first
};

namespace parser_detail {
// Copies a T byte for byte from ofs; when the field would pass the end of b it returns a zero T,
// so a cut-short file yields zeros rather than a read past the end.
template <typename T>
T At(const std::string& b, size_t ofs) {
    T v{};
    if (ofs + sizeof v <= b.size()) std::memcpy(&v, b.data() + ofs, sizeof v);
    return v;
}
// True when every byte in [from, to) is zero; bytes beyond the end of b count as zero.
inline bool Zero(const std::string& b, size_t from, size_t to) {
    for (size_t i = from; i < to && i < b.size(); ++i)
        if (b[i] != 0) return false;
    return true;
}
}  // namespace parser_detail

// A log closed properly, checked table by table.
inline ParsedLog ParseClosedLog(const std::string& b) {
    using parser_detail::At;
    using parser_detail::Zero;
    ParsedLog r;
    auto fail = [&](const std::string& what) { r.errors.push_back(what); };
    if (b.size() < 2128) {
        fail("shorter than header and state block");
        return r;
    }
    if (At<uint32_t>(b, 0) != 0x56080008u) fail("file tag");
    if (At<int32_t>(b, 8) != 2000) fail("offset 8 is not 2000");
    if (At<int32_t>(b, 12) != 0) fail("offset 12 is not 0");
    if (At<int32_t>(b, 16) != 484) fail("general parameters length");
    if (b[16 + 240] != 0 || b[16 + 452] != 0) fail("filter switches stored on");
    if (!Zero(b, 500, 1016) || !Zero(b, 1600, 2000)) fail("reserved header bytes");
    if (At<int32_t>(b, 1016) != 292 || At<int32_t>(b, 1308) != 292) fail("channel parameters");
    if (At<int32_t>(b, 2000) != 128) fail("state block length");
    r.pageCount = At<int32_t>(b, 2004);
    r.oldest = At<int32_t>(b, 2008);
    r.write = At<int32_t>(b, 2012);
    r.inUse = At<int32_t>(b, 2016);
    r.first = At<int32_t>(b, 2020);
    r.last = At<int32_t>(b, 2024);
    r.lowTime = At<double>(b, 2028);
    r.newTime = At<double>(b, 2036);
    if (At<int32_t>(b, 2044) != 0 || !Zero(b, 2052, 2128)) fail("reserved state bytes");
    const int32_t pc = r.pageCount;
    // Without a valid ring size and page numbers the page walk below could not be bounded, so
    // parsing stops here.
    if (pc < 1 || r.oldest < 0 || r.oldest >= pc || r.write < 0 || r.write >= pc) {
        fail("page numbers out of range");
        return r;
    }
    // Pages in use are counted from the oldest page to the write page around the ring, both
    // included: with pc 32, oldest 30 and write 1, (1 - 30 + 32) % 32 + 1 = 4, the pages 30, 31, 0
    // and 1.
    if (r.inUse != (r.write - r.oldest + pc) % pc + 1) fail("pages in use");
    if (At<int32_t>(b, 4) != 2128 + 32768 * r.inUse) fail("offset 4");

    // expectNr carries on from page to page, so a gap or a repeat anywhere in the ring is
    // reported.
    int32_t expectNr = r.first;
    for (int32_t k = 0; k < r.inUse; ++k) {
        const int32_t n = (r.oldest + k) % pc;
        // Pages follow the 2128 bytes of header and state block: page 2 starts at 2128 + 65536 =
        // 67664.
        const size_t base = 2128 + size_t{32768} * n;
        if (base + 32768 > b.size()) {
            fail("page " + std::to_string(n) + " missing");
            return r;
        }
        const std::string page = b.substr(base, 32768);
        if (At<uint32_t>(page, 0) != 0) fail("page reference stored");
        if (!Zero(page, 36, 64)) fail("reserved page head bytes");
        int32_t ofs = 64, prev = 0, count = 0, newest = 64;
        double lastTime = 0;
        // An entry is read while at least 32 bytes remain and its length field at ofs + 2 is
        // nonzero; a zero length ends the chain.
        while (ofs + 32 <= 32768 && At<uint16_t>(page, ofs + 2) != 0) {
            ParsedEntry e;
            e.page = n;
            e.ofs = ofs;
            const uint16_t lgv = At<uint16_t>(page, ofs);
            const uint16_t lga = At<uint16_t>(page, ofs + 2);
            e.stat = At<uint8_t>(page, ofs + 4);
            e.lg = At<int16_t>(page, ofs + 6);
            e.dt = At<double>(page, ofs + 8);
            e.nr = At<int32_t>(page, ofs + 16);
            e.ek = At<uint8_t>(page, ofs + 24);
            // The stored length is the frame length plus 33, rounded down to even: lg 20 gives 52
            // and lg 0 gives 32.
            if (e.lg < 0 || e.lg > 270 || lga != ((e.lg + 33) & ~1)) fail("entry length");
            // Each entry's first field must equal the previous entry's length; the first entry on
            // a page must hold 0.
            if (lgv != prev) fail("entry back link");
            if (ofs + lga > 32768) fail("entry passes the page end");
            if (e.nr != expectNr) fail("entry number " + std::to_string(e.nr));
            if (count == 0) {
                if (At<int32_t>(page, 8) != e.nr) fail("page first number");
                if (At<double>(page, 16) != e.dt) fail("page first time");
            }
            // Frame bytes start 30 bytes into the entry; the length is clamped to 0..270 so a
            // damaged lg cannot ask for more, and substr stops at the page end.
            e.frame = page.substr(ofs + 30, std::min<int>(std::max<int>(e.lg, 0), 270));
            r.entries.push_back(e);
            lastTime = e.dt;
            newest = ofs;
            prev = lga;
            ++count;
            ++expectNr;
            ofs += lga;
            // A length under 32 would move less than one entry header, so the walk stops instead
            // of decoding overlapping entries.
            if (lga < 32) break;
        }
        if (!Zero(page, ofs, 32768)) fail("bytes after the last entry of page " + std::to_string(n));
        if (count > 0) {
            // The page head stores the newest entry's offset counted from the end of the 64-byte
            // head.
            if (At<int32_t>(page, 4) != newest - 64) fail("newest entry offset");
            if (At<int32_t>(page, 12) != expectNr - 1) fail("page last number");
            if (At<double>(page, 24) != lastTime) fail("page last time");
            if (At<int32_t>(page, 32) != count) fail("page entry count");
        }
    }
    // These two checks run only when some entry was found, so an empty log leaves last and newTime
    // unchecked.
    if (!r.entries.empty() && r.entries.back().nr != r.last) fail("last number");
    if (!r.entries.empty() && r.newTime != r.entries.back().dt) fail("newest time");
    return r;
}

}  // namespace vt8::logtest
