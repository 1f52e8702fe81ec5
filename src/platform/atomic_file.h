#pragma once
// Replacing a file so that a failure never leaves a half-written one: the new
// content goes to a temporary file beside it, reaches the disk, and only then
// takes the old file's place.
#include <string>
#include <string_view>

namespace vt8::platform {

// Returns false on any failure; the old file is then unchanged and no
// temporary file is left behind.
bool WriteFileAtomically(const std::string& path, std::string_view bytes);

}  // namespace vt8::platform
