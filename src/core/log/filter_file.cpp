/*
 * Loads and saves filter files that hold one raw T_Filter record. Loading checks the file size and
 * the record's own length field. It then checks every switch, mask, time and row value against
 * fixed ranges, and only then normalises the record and copies it into the caller's filter. Saving
 * writes the record with its length field set to the record size.
 */
#include "core/log/filter_file.h"

#include <cmath>
#include <fcntl.h>
#include <unistd.h>

#include "core/foundation/output_file.h"
#include "core/foundation/regular_file.h"
#include "core/log/filter.h"
#include "core/log/log_io.h"

namespace vt8 {

namespace {

constexpr int16_t kFilterFileLength = sizeof(T_Filter);

// The highest value the dialog accepts in each row: relative number, frame
// length, station, telegram number.
constexpr int32_t kRowMax[4] = {2147483647, 261, 255, 1023};

// Switch fields hold only 0 or 1.
bool IsSwitch(uint8_t v) { return v <= 1; }

bool IsTime(TDateTime t) {
    int32_t day = 0;
    int32_t ms = 0;
    return DecodeDateTime(t, day, ms);
}

bool ContentInRange(const T_Filter& f) {
    if (f.lg != kFilterFileLength) return false;
    if (f.ekmsk < 0 || f.ekmsk > 15 || f.damsk < 0 || f.damsk > 15) return false;
    // Both times must decode into a day and milliseconds.
    if (!IsTime(f.von) || !IsTime(f.bis)) return false;
    if (!IsSwitch(f.aktiv) || !IsSwitch(f.vonein) || !IsSwitch(f.bisein) || !IsSwitch(f.okein) ||
        !IsSwitch(f.errein))
        return false;
    for (int r = 0; r < 4; ++r) {
        const T_FilterZeile& z = f.zl[r];
        if (z.modus < 0 || z.modus > 2 || z.vgl < 0 || z.vgl > 2) return false;
        if (z.w1 < 0 || z.w1 > kRowMax[r] || z.w2 < 0 || z.w2 > kRowMax[r]) return false;
    }
    return true;
}

}  // namespace

FilterFileResult LoadFilterFile(const std::string& path, T_Filter& f) {
    int fd = OpenRegularFile(path);
    if (fd < 0) return FilterFileResult::CannotOpen;
    T_Filter read{};
    const int64_t size = FileSizeOf(fd);
    // The read is attempted only when the size matches exactly, and the file is closed before any
    // result is returned.
    const bool complete = size == kFilterFileLength && ReadAllAt(fd, &read, sizeof read, 0);
    CloseFile(fd);
    // A size that cannot be determined counts as unopenable rather than as a wrong size.
    if (size < 0) return FilterFileResult::CannotOpen;
    if (!complete) return FilterFileResult::WrongSize;
    if (!ContentInRange(read)) return FilterFileResult::BadContent;
    // The focus index only steers the dialog; an odd one is not worth refusing.
    if (read.ilo < 0 || read.ilo > 255) read.ilo = 0;
    NormaliseFilter(read);
    f = read;
    return FilterFileResult::Ok;
}

bool SaveFilterFile(const std::string& path, const T_Filter& f) {
    T_Filter out = f;
    // The length field is always written as the record size, whatever f held.
    out.lg = kFilterFileLength;
    return ReplaceFileContents(path, std::string_view(reinterpret_cast<const char*>(&out), sizeof out));
}

}  // namespace vt8
