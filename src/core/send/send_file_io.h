#pragma once
// Whole-file reading and replacing for the send definition, telegram and
// list files, and the line handling of the two text files.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/foundation/output_file.h"

namespace vt8 {

// Replaces a file's content as a whole; false when that failed, and then the
// old file is unchanged. Hosts may pass a replacer that also syncs the disk.
using FileReplacer = bool (*)(const std::string& path, std::string_view bytes);

// The file's bytes, or nullopt when it cannot be opened or read, or holds
// more than maxBytes bytes.
std::optional<std::string> ReadFileLimited(const std::string& path, size_t maxBytes);

// Lines of a text file decoded to UTF-8: CR LF, LF and CR each end a line; a
// line break at the end opens no further line.
std::vector<std::string> TextLines(std::string_view fileBytes);

// The lines as a Windows-1252 text file, every line ended with CR LF, as the
// files of this kind have always been written.
std::string TextFileBytes(const std::vector<std::string>& lines);

}  // namespace vt8
