#pragma once
// The numbered text catalogue: nearly every text the user sees is catalogue
// text n, read from "Vt8Text.ger" or "Vt8Text.usa" in the program directory.
#include <string>
#include <string_view>
#include <vector>

namespace vt8 {

using TextList = std::vector<std::string>;

// Texts a complete catalogue holds at least and at most.
inline constexpr size_t kCatalogueMinTexts = 1000;
inline constexpr size_t kCatalogueMaxTexts = 3000;

struct CatalogueResult {
    bool ok = false;
    std::string message;  // the error dialog's text when !ok
};

// Reads a catalogue from the bytes of its file. `texts` is cleared first and,
// after an error, keeps what was loaded before the offending line.
CatalogueResult ParseCatalogue(std::string_view fileBytes, const std::string& fileName,
                               TextList& texts);

// Reads the catalogue file at `path`; a file that cannot be read counts as a
// file without lines.
CatalogueResult LoadCatalogueFile(const std::string& path, TextList& texts);

// progDir + "Vt8Text." + "ger" (language 0) or "usa" (any other language).
std::string CatalogueFileName(const std::string& progDir, int language);

// Text n, or an empty text when there is no text n.
const std::string& Txt(const TextList& texts, int n);

// The integer value of text n (blanks around it allowed), else `fallback`.
int TextInt(const TextList& texts, int n, int fallback);

// Items separated by commas or blanks; an item in double quotes may hold
// either ("" inside quotes is one quote). "a,,b" has an empty middle item.
std::vector<std::string> CommaText(std::string_view text);

// Characters and names that four catalogue texts set after each load.
struct CatalogueSpecials {
    char khex = '$';           // text 25: hexadecimal prefix
    char bitz[2] = {'0', '1'}; // text 27: characters for bit values 0 and 1
    char tz = ',';             // text 1172: list separator
    std::string helpFile;      // progDir + text 1163 (empty without that text)
};

// A text that is missing, or whose character is not a visible ASCII
// character, leaves the default shown above.
CatalogueSpecials SpecialTexts(const TextList& texts, const std::string& progDir);

}  // namespace vt8
