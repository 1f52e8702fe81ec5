#pragma once
// Filter files: exactly one 212-byte filter record.
#include <string>

#include "core/foundation/filter_record.h"

namespace vt8 {

enum class FilterFileResult {
    Ok,
    CannotOpen,  // missing or unreadable
    WrongSize,   // not exactly 212 bytes
    BadContent,  // length field not 212, or a field out of its range
};

// Reads a filter file into f, normalised. Every field is checked against the
// range the filter dialog allows; on any failure f is left as it was.
FilterFileResult LoadFilterFile(const std::string& path, T_Filter& f);

// Writes f with lg = 212, replacing the file only once the new one is
// complete on the disk. False when it could not be written.
bool SaveFilterFile(const std::string& path, const T_Filter& f);

}  // namespace vt8
