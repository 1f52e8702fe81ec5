/*
 * Reads the HTML help file and extracts one context's section as plain text. ReadHelpFile loads
 * the whole file, up to 8 MiB. FindHelpSection finds the anchor that HelpAnchor names, cuts the
 * HTML up to the next ctx anchor, and turns it into text with HtmlToPlainText. That function drops
 * tags, decodes a fixed set of entities to UTF-8 and collapses blanks. The first h1 to h6 heading
 * in the section becomes the heading.
 */
#include "core/app/help_file.h"

#include <cctype>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace vt8 {

namespace {

// A manual of many megabytes is not ours; reading stops there.
constexpr std::streamoff kMaxHelpBytes = 8 * 1024 * 1024;

// The closing quote keeps context 11 from matching the anchor ctx110.
std::string NameAttribute(int context) { return "name=\"" + HelpAnchor(context) + "\""; }

// The UTF-8 bytes of a code point (entities in the help name only BMP characters).
void AppendUtf8(std::string& out, unsigned long cp) {
    // Code point 0 and values beyond the Unicode range add nothing.
    if (cp == 0 || cp > 0x10FFFF) return;
    // One to four bytes, chosen by range. For example, 0xE4 (ä) is below 0x800 and gives 0xC3
    // 0xA4, and 0x2013 gives 0xE2 0x80 0x93.
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Decodes the entity that starts at html[i] ('&'); returns the characters
// used, 0 when it is not one we know (the '&' then stands as it is).
size_t DecodeEntity(const std::string& html, size_t i, std::string& out) {
    const size_t end = html.find(';', i);
    // With no ';' at all, or one more than 10 characters past the '&', there is no entity. So
    // "&amp;" (end - i = 4) passes, while an '&' in running text usually stops here.
    if (end == std::string::npos || end - i > 10) return 0;
    const std::string name = html.substr(i + 1, end - i - 1);
    static const struct {
        const char* name;
        unsigned long cp;
    } kNamed[] = {{"amp", '&'},     {"lt", '<'},      {"gt", '>'},      {"quot", '"'},    {"apos", '\''},
                  {"nbsp", ' '},    {"auml", 0xE4},   {"ouml", 0xF6},   {"uuml", 0xFC},   {"Auml", 0xC4},
                  {"Ouml", 0xD6},   {"Uuml", 0xDC},   {"szlig", 0xDF},  {"ndash", 0x2013}, {"mdash", 0x2014},
                  {"hellip", 0x2026}, {"rarr", 0x2192}, {"ldquo", 0x201C}, {"rdquo", 0x201D},
                  {"bdquo", 0x201E}};
    for (const auto& e : kNamed) {
        if (name == e.name) {
            AppendUtf8(out, e.cp);
            // The count runs from '&' through ';', so "&amp;" uses 5 characters.
            return end - i + 1;
        }
    }
    // Numeric forms are accepted: "&#228;" in decimal and "&#xE4;" in hex both give ä. "&#;" and
    // "&#x;" stay literal.
    if (name.size() >= 2 && name[0] == '#') {
        const bool hex = name[1] == 'x' || name[1] == 'X';
        const std::string digits = name.substr(hex ? 2 : 1);
        if (digits.empty()) return 0;
        unsigned long cp = 0;
        for (char c : digits) {
            // Any character that is not a digit of the base makes the whole entity literal; for
            // example, "&#12a;" is not decoded.
            const int v = std::isdigit(static_cast<unsigned char>(c))       ? c - '0'
                          : hex && std::isxdigit(static_cast<unsigned char>(c)) ? std::tolower(c) - 'a' + 10
                                                                               : -1;
            if (v < 0) return 0;
            cp = cp * (hex ? 16 : 10) + static_cast<unsigned long>(v);
            // The check runs after each digit, so a long digit string cannot overflow cp.
            if (cp > 0x10FFFF) return 0;
        }
        AppendUtf8(out, cp);
        return end - i + 1;
    }
    return 0;
}

bool IsBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

}  // namespace

std::string HelpFileName(const TextList& texts, const std::string& progDir) {
    return SpecialTexts(texts, progDir).helpFile;
}

std::string HelpAnchor(int context) { return "ctx" + std::to_string(context); }

std::optional<std::string> ReadHelpFile(const std::string& path) {
    std::error_code ec;
    // The error_code overload reports an unreadable path as false instead of throwing.
    if (path.empty() || !std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    in.seekg(0, std::ios::end);
    const std::streamoff size = in.tellg();
    // A failed tellg (-1) and a file above the limit both give nullopt.
    if (size < 0 || size > kMaxHelpBytes) return std::nullopt;
    in.seekg(0);
    std::string text(static_cast<size_t>(size), '\0');
    // An empty file gives an empty string, not nullopt.
    if (size > 0 && !in.read(text.data(), size)) return std::nullopt;
    return text;
}

std::string HtmlToPlainText(const std::string& html) {
    std::string out;
    bool blank = false;
    // Blanks are not written at once; they set blank, and one space goes before the next visible
    // character. So runs of blanks shrink to one space, leading blanks vanish, and a trailing
    // blank is never written.
    auto put = [&](char c) {
        if (IsBlank(c)) {
            blank = !out.empty();
            return;
        }
        if (blank) out += ' ';
        blank = false;
        out += c;
    };
    for (size_t i = 0; i < html.size();) {
        const char c = html[i];
        if (c == '<') {
            const size_t close = html.find('>', i);
            // A '<' with no '>' after it ends the text there.
            if (close == std::string::npos) break;
            blank = !out.empty();  // a tag separates words
            i = close + 1;
        } else if (c == '&') {
            std::string decoded;
            const size_t used = DecodeEntity(html, i, decoded);
            if (used == 0) {
                // An unknown entity keeps its '&', and the characters after it are read as
                // ordinary text.
                put(c);
                ++i;
            } else {
                for (char d : decoded) put(d);
                i += used;
            }
        } else {
            put(c);
            ++i;
        }
    }
    return out;
}

std::optional<HelpSection> FindHelpSection(const std::string& html, int context) {
    const size_t at = html.find(NameAttribute(context));
    if (at == std::string::npos) return std::nullopt;
    // The section starts at the '<' of the tag that holds the anchor, so that tag is stripped
    // along with the others.
    size_t start = html.rfind('<', at);
    if (start == std::string::npos) start = at;
    // The section ends at the tag that holds the next ctx anchor. If there is none, or no '<'
    // comes after this anchor, it ends at the end of the file.
    size_t end = html.find("name=\"ctx", at + 1);
    if (end != std::string::npos) end = html.rfind('<', end);
    if (end == std::string::npos || end < at) end = html.size();
    const std::string body = html.substr(start, end - start);
    HelpSection s;
    s.text = HtmlToPlainText(body);
    // The first <h1>..<h6> of the section.
    for (size_t h = body.find("<h"); h != std::string::npos; h = body.find("<h", h + 2)) {
        // Tags such as <head>, <hr> and <html> are skipped: only "<h" followed by a digit from 1
        // to 6 counts.
        if (h + 2 >= body.size() || body[h + 2] < '1' || body[h + 2] > '6') continue;
        const size_t open = body.find('>', h);
        // The heading text runs from the opening tag's '>' to the next "</h".
        const size_t close = body.find("</h", open == std::string::npos ? h : open);
        if (open == std::string::npos || close == std::string::npos) break;
        s.heading = HtmlToPlainText(body.substr(open + 1, close - open - 1));
        break;
    }
    return s;
}

}  // namespace vt8
