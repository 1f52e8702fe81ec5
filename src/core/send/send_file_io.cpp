/*
 * Small file helpers for the send files: a whole-file read with a size limit, splitting decoded
 * text into lines, and joining lines back into CR LF ended Windows-1252 bytes.
 */
#include "core/send/send_file_io.h"

#include "core/foundation/regular_file.h"
#include "core/foundation/text_encoding.h"

namespace vt8 {

std::optional<std::string> ReadFileLimited(const std::string& path, size_t maxBytes) {
    return ReadRegularFile(path, maxBytes);
}

// Example: "a\r\nb\rc\n" gives "a", "b" and "c". "a\n\nb" gives "a", "" and "b".
std::vector<std::string> TextLines(std::string_view fileBytes) {
    const std::string text = DecodeText(fileBytes);
    std::vector<std::string> lines;
    size_t start = 0;
    while (start < text.size()) {
        const size_t end = text.find_first_of("\r\n", start);
        if (end == std::string::npos) {
            lines.push_back(text.substr(start));
            break;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
        // CR followed by LF ends one line, not two.
        if (text[end] == '\r' && start < text.size() && text[start] == '\n') ++start;
    }
    return lines;
}

std::string TextFileBytes(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return Utf8ToAnsi(text);
}

}  // namespace vt8
