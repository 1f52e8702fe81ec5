#pragma once
// The lines of the info window: the program's version and its legal notice.
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "core/foundation/catalogue.h"

namespace vt8 {

// The program's version data; a program built without them has none.
struct VersionData {
    std::array<uint16_t, 4> fileVersion{};  // major, minor, patch, build
    std::string productVersion;             // empty = none
    std::string legalNotice;                // empty = none
};

// The version compiled into this program.
VersionData CompiledVersion();

// The eight lines of the info window's list: empty, text 1324, empty, the
// notice line, empty, the version line, empty, text 1326. Without version
// data the version line is text 1325 alone and the notice line text 1492;
// otherwise text 1325 followed by the file version "a.b.c.d", then three
// blanks, the product version and text 1 when there is one, and the notice
// as the data give it.
std::vector<std::string> InfoLines(const TextList& texts, const std::optional<VersionData>& version);

}  // namespace vt8
