/*
 * Reads, checks and writes FWP files, which are a 16-byte header followed by the data bytes.
 * ReadFwpFile reads at most one byte past the largest valid file and hands the bytes to
 * ParseFwpFile. ParseFwpFile validates the header before copying data into the fixed buffer.
 * FwpFileBytes rebuilds the header with a fresh checksum for WriteFwpFile. ParseAddressRange reads
 * typed hexadecimal ranges, and ImageDump shows the image as hex lines.
 */
#include "core/progdevice/fwp_image.h"

#include <algorithm>
#include <cstring>

#include "core/foundation/output_file.h"
#include "core/foundation/regular_file.h"
#include "core/foundation/shared_routines.h"

namespace vt8 {

namespace {

// The largest file a valid header can describe: a header and 65535 bytes.
constexpr size_t kLargestFwpFile = kFwpHeaderSize + 0xFFFF;

// Only spaces are trimmed; a tab makes the part invalid.
std::optional<uint32_t> ParseHexPart(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return ParseHexDigits(s);
}

}  // namespace

std::optional<uint32_t> ParseHexDigits(std::string_view s) {
    // At most eight digits, so the value always fits: FFFFFFFF is the largest.
    if (s.empty() || s.size() > 8) return std::nullopt;
    uint32_t v = 0;
    for (char c : s) {
        int d;
        if (c >= '0' && c <= '9') d = c - '0';
        else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
        else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
        else return std::nullopt;
        // Example: "1aF" gives 1, then 26, then 431.
        v = v * 16 + static_cast<uint32_t>(d);
    }
    return v;
}

const char* FwpErrorText(FwpError e) {
    switch (e) {
        case FwpError::None: return "no error";
        case FwpError::Unreadable: return "the file cannot be read";
        case FwpError::NotFwp: return "not an FWP file (no \"v8pg\" header)";
        case FwpError::SizeMismatch: return "the file size does not match the length in its header";
        case FwpError::TooLong: return "the image is longer than 8192 bytes";
        case FwpError::BadRange: return "the addresses in the header run past FFFF";
        case FwpError::Checksum: return "the checksum does not match the data";
    }
    return "unknown error";
}

uint16_t FwpChecksum(const uint8_t* data, size_t n) {
    uint32_t sum = 0;
    for (size_t i = 0; i < n; ++i) sum += data[i];
    // The sum keeps its low 16 bits: 300 bytes of FF add to 76500, stored as 10964.
    return static_cast<uint16_t>(sum);
}

void UpdateChecksum(FwpImage& image) {
    const size_t n = std::min<size_t>(image.header.length, image.data.size());
    image.header.sum = FwpChecksum(image.data.data(), n);
}

// The checks all run before anything is copied, so a refusal leaves the image untouched; only a
// checksum mismatch changes it, keeping the copied bytes but setting length 0.
FwpError ParseFwpFile(std::string_view file, FwpImage& image, size_t offset, std::optional<size_t> count) {
    if (file.size() < kFwpHeaderSize || std::memcmp(file.data(), kFwpMagic, 4) != 0) return FwpError::NotFwp;
    T_FwpHeader h;
    std::memcpy(&h, file.data(), kFwpHeaderSize);
    if (file.size() != kFwpHeaderSize + h.length) return FwpError::SizeMismatch;
    // Start F000 with length 1000 ends exactly at 10000 and passes; one byte more is refused.
    if (uint32_t{h.start} + h.length > 0x10000) return FwpError::BadRange;
    const size_t n = count.value_or(h.length);
    if (n > kFwpBufferSize) return FwpError::TooLong;
    // Written so nothing overflows: length 100, offset 90 and count 20 fail because only 10 bytes
    // remain.
    if (offset > h.length || n > h.length - offset) return FwpError::BadRange;

    std::memcpy(image.data.data(), file.data() + kFwpHeaderSize + offset, n);
    image.header = h;
    // A partial read skips the checksum, which covers the whole data.
    if (count) return FwpError::None;
    if (FwpChecksum(image.data.data(), n) != h.sum) {
        image.header.length = 0;
        return FwpError::Checksum;
    }
    return FwpError::None;
}

FwpError ReadFwpFile(const std::string& path, FwpImage& image, size_t offset, std::optional<size_t> count) {
    // One byte more than any valid file tells a longer file without reading it all.
    const std::optional<std::string> bytes = ReadRegularFile(path, kLargestFwpFile + 1);
    if (!bytes) return FwpError::Unreadable;
    // A file longer than any valid one is refused by its size alone.
    if (bytes->size() > kLargestFwpFile) return FwpError::SizeMismatch;
    return ParseFwpFile(*bytes, image, offset, count);
}

std::string FwpFileBytes(const FwpImage& image) {
    T_FwpHeader h{};
    std::memcpy(h.magic, kFwpMagic, 4);
    h.start = image.header.start;
    // The length is capped at the buffer size; the fields not set here stay 0 from h{}.
    h.length = static_cast<uint16_t>(std::min<size_t>(image.header.length, image.data.size()));
    h.sum = FwpChecksum(image.data.data(), h.length);
    h.count = image.header.count;
    std::string bytes(reinterpret_cast<const char*>(&h), sizeof h);
    bytes.append(reinterpret_cast<const char*>(image.data.data()), h.length);
    return bytes;
}

bool WriteFwpFile(const std::string& path, const FwpImage& image) {
    return ReplaceFileContents(path, FwpFileBytes(image));
}

std::optional<AddressRange> ParseAddressRange(std::string_view text) {
    const size_t dash = text.find('-');
    if (dash == std::string_view::npos) return std::nullopt;
    const auto s = ParseHexPart(text.substr(0, dash));
    const auto e = ParseHexPart(text.substr(dash + 1));
    // Example: "E800-EFFF" gives start E800 and length 800; "0000-1FFF" gives the full 2000 bytes,
    // while "0000-2000" is refused.
    if (!s || !e || *s > *e || *e > 0xFFFF || *e - *s >= kFwpBufferSize) return std::nullopt;
    return AddressRange{static_cast<uint16_t>(*s), static_cast<uint16_t>(*e - *s + 1)};
}

std::vector<std::string> ImageDump(const FwpImage& image) {
    std::vector<std::string> lines;
    const uint32_t start = image.header.start;
    const uint32_t end = start + std::min<uint32_t>(image.header.length, static_cast<uint32_t>(image.data.size()));
    // Lines start at the image start rounded down to 16: start E805 gives a first line E800 with
    // five blank cells, each as wide as a byte cell.
    for (uint32_t line = start & ~0xFu; line < end; line += 16) {
        std::string s = HexWord(static_cast<int32_t>(line)) + "  ";
        for (uint32_t a = line; a < line + 16 && a < end; ++a)
            s += a < start ? std::string("    ") : "  " + HexByte(image.data[a - start]);
        lines.push_back(std::move(s));
    }
    return lines;
}

}  // namespace vt8
