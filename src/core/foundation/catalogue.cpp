/*
 * Loads the numbered text catalogue into a TextList whose index is the text number, and answers
 * lookups by number. LoadCatalogueFile reads the file with a 16 MiB cap and hands the bytes to
 * ParseCatalogue. ParseCatalogue decodes the bytes, splits them into lines and accepts a numbered
 * line only if its four-character number field equals the next free index. The first offending
 * line ends the load with a message built by ErrorMessage. Txt and TextInt give an empty text or a
 * fallback for numbers not loaded, so lookups before a successful load yield defaults.
 * SpecialTexts takes the hexadecimal mark, bit digits, list separator and help file name from four
 * fixed text numbers, and CommaText splits a text into items.
 */
#include "core/foundation/catalogue.h"

#include <charconv>
#include <cstdio>
#include <fstream>
#include <iterator>

#include "core/foundation/regular_file.h"
#include "core/foundation/text_encoding.h"

namespace vt8 {

namespace {

// Texts that set the program's marks rather than words.
constexpr int kHexMarkText = 25;        // the hexadecimal mark, one character
constexpr int kBitDigitsText = 27;      // the digits of 0 and 1 bits
constexpr int kListSeparatorText = 1172;
constexpr int kHelpFileText = 1163;

// 3001 is above kCatalogueMaxTexts, so a number field that does not parse fails the range test in
// ParseCatalogue and is reported as "Text number wrong".
constexpr int kNoNumber = 3001;  // what a number field that is not an integer counts as
// While fewer than 18 texts are loaded, text 18 fills the gap with empty texts. Once 18 or more
// are loaded, a line numbered 18 passes the order check at any position and is stored at the next
// index.
constexpr int kPadNumber = 18;   // the one number that may skip ahead
// No catalogue comes near this; a larger file (or a device that never ends)
// is not read into memory.
constexpr std::streamoff kMaxCatalogueBytes = 16 * 1024 * 1024;

std::string ErrorMessage(const char* error, size_t lineNumber, const std::string& detail) {
    char number[32];
    std::snprintf(number, sizeof number, "%5zu", lineNumber);
    return std::string(error) + number + "\r\n" + detail;
}

std::string_view TrimBlanks(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    return s;
}

// Decimal integer with an optional sign and nothing else.
bool ParseInt(std::string_view s, int& value) {
    // One leading '+' is dropped because std::from_chars does not take it, and a second '+' is
    // rejected; a '-' is left to from_chars. The whole view must be consumed and an out-of-range
    // value fails, so "12 " and "99999999999" both return false.
    if (!s.empty() && s.front() == '+') s.remove_prefix(1);
    if (s.empty() || s.front() == '+') return false;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    return ec == std::errc() && end == s.data() + s.size();
}

// The number field (characters 1 to 4): leading blanks allowed, anything that
// is not an integer counts as kNoNumber.
int NumberField(std::string_view field) {
    while (!field.empty() && field.front() == ' ') field.remove_prefix(1);
    int value = 0;
    // Only leading blanks are skipped, so the number must be right-aligned in its field: "  12"
    // gives 12, while "12  " gives kNoNumber.
    return ParseInt(field, value) ? value : kNoNumber;
}

// Splits at LF and drops one CR before it. A final line without LF is kept, a trailing LF adds no
// empty line, and empty lines in between stay, so list positions match file line numbers.
std::vector<std::string_view> SplitLines(std::string_view text) {
    std::vector<std::string_view> lines;
    while (!text.empty()) {
        const size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        if (nl == std::string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
    return lines;
}

std::string ReadFileBytes(const std::string& path) {
    return ReadRegularFile(path, static_cast<size_t>(kMaxCatalogueBytes)).value_or(std::string());
}

std::string JoinPath(const std::string& dir, const std::string& name) {
    // A slash is added only between a non-empty directory and the name that does not already
    // follow one.
    if (dir.empty() || dir.back() == '/') return dir + name;
    return dir + '/' + name;
}

// Byte i of text as a character when it is a visible ASCII character.
bool VisibleAscii(const std::string& text, size_t i, char& c) {
    // c is left unchanged on failure, which is how SpecialTexts keeps its defaults. The blank
    // (0x20), control bytes and bytes from 0x7F up all fail.
    if (i >= text.size()) return false;
    const auto b = static_cast<unsigned char>(text[i]);
    if (b <= 0x20 || b >= 0x7F) return false;
    c = static_cast<char>(b);
    return true;
}

}  // namespace

CatalogueResult ParseCatalogue(std::string_view fileBytes, const std::string& fileName,
                               TextList& texts) {
    texts.clear();
    const std::string decoded = DecodeText(fileBytes);
    // The views in lines point into decoded, which lives until the function returns.
    const std::vector<std::string_view> lines = SplitLines(decoded);
    for (size_t i = 0; i < lines.size(); ++i) {
        const std::string_view line = lines[i];
        const size_t lineNumber = i + 1;
        // Short lines and comment lines carry no text.
        if (Utf8Length(line) <= 6 || line.front() == ';') continue;
        // The number field is the first four characters and the text starts after character six;
        // characters five and six are skipped.
        const size_t fieldEnd = Utf8Offset(line, 4);
        const std::string_view field = line.substr(0, fieldEnd);
        // A field of four blanks skips the number check and the line simply takes the next index.
        if (field != "    ") {
            const int number = NumberField(field);
            // With 12 texts loaded, a line numbered 12 is accepted, 11 or 13 fails with "Line
            // number jumps", and a non-integer field (3001) fails here.
            if (number > static_cast<int>(kCatalogueMaxTexts)) {
                return {false, ErrorMessage("Text number wrong, line:", lineNumber, std::string(line))};
            }
            // Example: with 5 texts loaded, a line numbered 18 resizes the list to 18, leaving
            // indices 5..17 empty, and is then stored at index 18.
            if (number == kPadNumber && texts.size() < kPadNumber) {
                texts.resize(kPadNumber);
            } else if (number != static_cast<int>(texts.size()) && number != kPadNumber) {
                return {false, ErrorMessage("Line number jumps, line:", lineNumber, std::string(line))};
            }
        }
        std::string_view text = line.substr(Utf8Offset(line, 6));
        // The text is cut at its last ';', so "Hello ; note" keeps "Hello " with its trailing
        // blank.
        const size_t comment = text.rfind(';');
        if (comment != std::string_view::npos) text = text.substr(0, comment);
        // The check comes before adding, so at most 3000 texts (numbers 0..2999) are kept, and the
        // line that would become text 3000 fails.
        if (texts.size() >= kCatalogueMaxTexts) {
            return {false, ErrorMessage("Too many lines, line:", lineNumber, std::string(line))};
        }
        texts.emplace_back(text);
    }
    // The reported line number is one past the last line, and the detail is the file name rather
    // than a line.
    if (texts.size() < kCatalogueMinTexts) {
        return {false, ErrorMessage("Program text file missing/wrong", lines.size() + 1, fileName)};
    }
    return {true, {}};
}

CatalogueResult LoadCatalogueFile(const std::string& path, TextList& texts) {
    return ParseCatalogue(ReadFileBytes(path), path, texts);
}

std::string CatalogueFileName(const std::string& progDir, int language) {
    return JoinPath(progDir, language == 0 ? "Vt8Text.ger" : "Vt8Text.usa");
}

const std::string& Txt(const TextList& texts, int n) {
    static const std::string kEmpty;
    // Numbers out of range return a static empty string, which stays valid after the call. A
    // reference to a real text stays valid only while texts is unchanged.
    if (n < 0 || static_cast<size_t>(n) >= texts.size()) return kEmpty;
    return texts[static_cast<size_t>(n)];
}

int TextInt(const TextList& texts, int n, int fallback) {
    int value = 0;
    // Blanks around the number are trimmed: "+7" gives 7, while "7x" or a missing text gives
    // fallback.
    return ParseInt(TrimBlanks(Txt(texts, n)), value) ? value : fallback;
}

std::vector<std::string> CommaText(std::string_view s) {
    std::vector<std::string> items;
    size_t p = 0;
    // Any byte up to ' ', control characters included, counts as a separating blank.
    auto isBlank = [&](size_t k) { return k < s.size() && static_cast<unsigned char>(s[k]) <= ' '; };
    auto skipBlanks = [&] {
        while (isBlank(p)) ++p;
    };
    skipBlanks();
    while (p < s.size()) {
        std::string item;
        if (s[p] == '"') {
            // Quoted item: "" stands for one quote; a missing closing quote
            // takes the rest of the text.
            ++p;
            while (p < s.size()) {
                if (s[p] == '"') {
                    if (p + 1 < s.size() && s[p + 1] == '"') {
                        item += '"';
                        p += 2;
                        continue;
                    }
                    ++p;
                    break;
                }
                item += s[p++];
            }
        } else {
            const size_t start = p;
            while (p < s.size() && !isBlank(p) && s[p] != ',') ++p;
            item.assign(s.substr(start, p - start));
        }
        items.push_back(std::move(item));
        skipBlanks();
        // Only one comma is consumed per item, so "a,,b" yields "a", "", "b"; blanks after the
        // comma are skipped.
        if (p < s.size() && s[p] == ',') {
            if (p + 1 == s.size()) items.emplace_back();  // a trailing comma ends in an empty item
            ++p;
            // When only blanks follow the comma, the loop ends here without an empty item, so "a,
            // " gives just "a".
            skipBlanks();
        }
    }
    return items;
}

CatalogueSpecials SpecialTexts(const TextList& texts, const std::string& progDir) {
    CatalogueSpecials sp;
    // Each special is set on its own; a missing or invisible character leaves only that field's
    // default.
    VisibleAscii(Txt(texts, kHexMarkText), 0, sp.khex);
    char zero = 0;
    char one = 0;
    const std::string& bits = Txt(texts, kBitDigitsText);
    // Both bit characters must be visible or neither is taken, so the pair never mixes a default
    // with a catalogue character.
    if (VisibleAscii(bits, 0, zero) && VisibleAscii(bits, 1, one)) {
        sp.bitz[0] = zero;
        sp.bitz[1] = one;
    }
    VisibleAscii(Txt(texts, kListSeparatorText), 0, sp.tz);
    const std::string& help = Txt(texts, kHelpFileText);
    // helpFile stays empty when text 1163 is missing or empty.
    if (!help.empty()) sp.helpFile = JoinPath(progDir, help);
    return sp;
}

}  // namespace vt8
