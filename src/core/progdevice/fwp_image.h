#pragma once
// The memory image of the programming device: a station's parameter memory
// (or part of it) with its 16-byte header, and the FWP file that keeps it.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vt8 {

// The image buffer: the most a station range, a file or a transfer may hold.
inline constexpr size_t kFwpBufferSize = 8192;
inline constexpr size_t kFwpHeaderSize = 16;
inline constexpr char kFwpMagic[4] = {'v', '8', 'p', 'g'};

#pragma pack(push, 1)
struct T_FwpHeader {
    char magic[4];    // "v8pg" in files
    uint16_t start;   // start address in the station
    uint16_t length;  // bytes of data, 0 = no image
    uint16_t sum;     // sum of the data bytes modulo 65536
    uint16_t res1;    // not interpreted; 0 in files we write
    uint16_t count;   // bytes moved by the last read or write
    uint16_t res2;    // not interpreted; 0 in files we write
};
#pragma pack(pop)
static_assert(sizeof(T_FwpHeader) == kFwpHeaderSize);
static_assert(offsetof(T_FwpHeader, start) == 4);
static_assert(offsetof(T_FwpHeader, length) == 6);
static_assert(offsetof(T_FwpHeader, sum) == 8);
static_assert(offsetof(T_FwpHeader, count) == 12);

struct FwpImage {
    T_FwpHeader header{};
    std::vector<uint8_t> data = std::vector<uint8_t>(kFwpBufferSize, 0);
};

uint16_t FwpChecksum(const uint8_t* data, size_t n);
// Sets the header's checksum from the image's data.
void UpdateChecksum(FwpImage& image);

// Why an FWP file was refused.
enum class FwpError {
    None,
    Unreadable,    // cannot be opened or read
    NotFwp,        // shorter than a header, or no "v8pg"
    SizeMismatch,  // file size is not length + 16
    TooLong,       // more bytes than the image buffer holds
    BadRange,      // the addresses run past 0xFFFF, or offset/count outside the data
    Checksum,      // the data does not add up to the stored checksum
};

// Plain English for messages outside the catalogue (command line, simulator).
const char* FwpErrorText(FwpError e);

// Reads an FWP file into the image. Without `count` the whole file is read and
// its checksum checked: on a mismatch the image is emptied (length 0). With
// `count`, that many data bytes from data offset `offset` go to the start of
// the buffer (no checksum check; the header is still the file's). Any other
// refusal leaves the image as it was. Nothing is ever read past the buffer.
FwpError ReadFwpFile(const std::string& path, FwpImage& image, size_t offset = 0,
                     std::optional<size_t> count = std::nullopt);
// The same on the bytes of a file already in memory.
FwpError ParseFwpFile(std::string_view file, FwpImage& image, size_t offset = 0,
                      std::optional<size_t> count = std::nullopt);

// The file's bytes: "v8pg", start, length, the checksum recomputed over the
// data, the transfer count, then the data.
std::string FwpFileBytes(const FwpImage& image);
// Writes the file through a temporary beside it, so that a failure never
// leaves a half-written file in place of a good one.
bool WriteFwpFile(const std::string& path, const FwpImage& image);

// 1..8 hexadecimal digits and nothing else.
std::optional<uint32_t> ParseHexDigits(std::string_view s);

// An address range "SSSS-EEEE" (hexadecimal, blanks around the parts allowed)
// with s <= e <= 0xFFFF and at most 8192 bytes.
struct AddressRange {
    uint16_t start = 0;
    uint16_t length = 0;  // 1..8192
};
std::optional<AddressRange> ParseAddressRange(std::string_view text);

// The hexadecimal dump: one line per 16-byte-aligned address, cells before the
// image start left blank.
std::vector<std::string> ImageDump(const FwpImage& image);

}  // namespace vt8
