#include "core/send/send_file_io.h"

#include <filesystem>
#include <fstream>
#include <system_error>

#include "core/foundation/regular_file.h"
#include "core/foundation/text_encoding.h"

namespace vt8 {

namespace fs = std::filesystem;

bool ReplaceFileContents(const std::string& path, std::string_view bytes) {
    std::error_code ec;
    // A name of our own beside the target, never an existing file.
    std::string temp;
    for (int attempt = 0; attempt < 100; ++attempt) {
        temp = path + ".vt8tmp" + std::to_string(attempt);
        if (!fs::exists(fs::symlink_status(temp, ec))) break;
        temp.clear();
    }
    if (temp.empty()) return false;
    bool ok;
    {
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        ok = static_cast<bool>(out);
        if (ok) ok = static_cast<bool>(out.write(bytes.data(), static_cast<std::streamsize>(bytes.size())));
        if (ok) ok = static_cast<bool>(out.flush());
        out.close();
        ok = ok && !out.fail();
    }
    if (ok) {
        fs::rename(temp, path, ec);
        ok = !ec;
    }
    if (!ok) {
        std::error_code ignored;
        fs::remove(temp, ignored);
    }
    return ok;
}

std::optional<std::string> ReadFileLimited(const std::string& path, size_t maxBytes) {
    return ReadRegularFile(path, maxBytes);
}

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
