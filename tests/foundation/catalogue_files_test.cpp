// The shipped catalogue files against the inventory of texts the program uses:
// both load with the program's own loader and every number finds a text that
// fits its role, in German and in English alike.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <set>
#include <string>

#include "core/foundation/catalogue.h"
#include "core/foundation/telegram_fields.h"
#include "core/foundation/text_format.h"
#include "foundation/catalogue_inventory.h"

namespace vt8 {
namespace {

using test::CatalogueEntry;
using test::kCatalogueInventory;
using test::Role;

const char* const kLanguages[] = {"Vt8Text.ger", "Vt8Text.usa"};

std::string CataloguePath(const std::string& name) {
    return std::string(VANTOR8_SOURCE_DIR) + "/catalogue/" + name;
}

TextList Load(const std::string& name) {
    TextList texts;
    const CatalogueResult result = LoadCatalogueFile(CataloguePath(name), texts);
    EXPECT_TRUE(result.ok) << name << ": " << result.message;
    return texts;
}

int Detail(const CatalogueEntry& e) { return std::atoi(e.detail); }

bool IsInteger(const std::string& s, int& value) {
    TextList one{s};
    value = TextInt(one, 0, -1);
    return TextInt(one, 0, -2) == value;
}

std::vector<std::string> Split(const std::string& s, char separator) {
    std::vector<std::string> parts;
    size_t start = 0;
    for (;;) {
        const size_t end = s.find(separator, start);
        parts.push_back(s.substr(start, end - start));
        if (end == std::string::npos) return parts;
        start = end + 1;
    }
}

// Checks text n against the role its inventory entry gives it; returns what
// is wrong, or nothing.
std::string Misfit(const TextList& texts, const CatalogueEntry& e, int n) {
    const std::string& text = Txt(texts, n);
    if (n >= static_cast<int>(texts.size())) return "missing";
    if (e.role != Role::MayBeEmpty && text.empty()) return "empty";
    int value = 0;
    switch (e.role) {
        case Role::Text:
        case Role::MayBeEmpty:
            return {};
        case Role::Format: {
            const auto kinds = FormatArgKinds(text);
            if (!kinds) return "malformed format";
            return *kinds == e.detail ? std::string() : "takes " + *kinds + ", wanted " + e.detail;
        }
        case Role::List:
        case Role::BaudList: {
            const int count = TextInt(texts, n + 1, -1);
            if (count != Detail(e)) return "item count text is " + Txt(texts, n + 1);
            for (int i = n + 2; i < n + 2 + count; ++i) {
                if (Txt(texts, i).empty()) return "item " + std::to_string(i) + " empty";
                if (e.role == Role::BaudList && TextInt(texts, i, 0) <= 0)
                    return "item " + std::to_string(i) + " is no baud rate";
            }
            return {};
        }
        case Role::CommaText: {
            const auto items = CommaText(text);
            if (static_cast<int>(items.size()) != Detail(e)) return std::to_string(items.size()) + " items";
            for (const auto& item : items)
                if (item.empty()) return "empty item";
            return {};
        }
        case Role::Count:
            return TextInt(texts, n, -1) == Detail(e) ? std::string() : "count is not " + std::string(e.detail);
        case Role::Chars:
            if (static_cast<int>(text.size()) < Detail(e)) return "too short";
            for (char c : text)
                if (c <= ' ' || c >= 0x7F) return "not a visible ASCII character";
            return {};
        case Role::FileName:
            return text.find_first_of("/\\ ") == std::string::npos ? std::string() : "not a plain file name";
        case Role::Filter: {
            const auto parts = Split(text, '|');
            if (parts.size() % 2 != 0) return "description without pattern";
            for (size_t i = 0; i < parts.size(); ++i) {
                if (parts[i].empty()) return "empty part";
                if (i % 2 == 1 && parts[i].rfind("*.", 0) != 0) return "pattern " + parts[i];
            }
            return {};
        }
        case Role::GridColumn:
            return IsInteger(text.substr(0, text.find(',')), value) && value > 0 ? std::string()
                                                                                 : "no column width";
        case Role::TypeCodes: {
            // Eight codes at 1-based odd positions; none may also turn up across
            // two neighbours, or a reader searching the text would find it there.
            if (text.size() != 16) return "not eight two-letter codes";
            std::set<std::string> seen;
            for (size_t p = 0; p < 16; p += 2) {
                const std::string code = text.substr(p, 2);
                if (!std::isupper(static_cast<unsigned char>(code[0])) ||
                    !std::isupper(static_cast<unsigned char>(code[1])))
                    return "code " + code + " is not two capitals";
                if (!seen.insert(code).second) return "code " + code + " twice";
                if (text.find(code) != p) return "code " + code + " also stands across two codes";
            }
            return {};
        }
        case Role::FontSizes: {
            const auto sizes = CommaText(text);
            if (static_cast<int>(sizes.size()) != Detail(e)) return std::to_string(sizes.size()) + " sizes";
            for (size_t k = 0; k < sizes.size(); ++k) {
                if (!IsInteger(sizes[k], value) || value < 8 || value > 16) return "size " + sizes[k];
                // The dialog finds the stored size by its position divided by 6.
                if ((text.find(sizes[k]) + 1) / 6 != k) return "size " + sizes[k] + " outside its block";
            }
            return {};
        }
        case Role::TypeName: {
            // The send list editor shows characters 2..5 as the type code and
            // reads them back as the type.
            const int type = n - 50;
            if (text.size() < 7 || text[5] != ' ') return "no type code before the name";
            const std::string code = text.substr(1, 4);
            return ParseTypeCode(texts, code) == type + 1 ? std::string() : "code " + code + " is not type " + std::to_string(type);
        }
        case Role::TypeDefinition:
            return ReadTypeDefinition(text).ok ? std::string() : "fields do not read";
    }
    return "unknown role";
}

class CatalogueFileTest : public ::testing::TestWithParam<const char*> {};

INSTANTIATE_TEST_SUITE_P(BothLanguages, CatalogueFileTest, ::testing::ValuesIn(kLanguages));

TEST_P(CatalogueFileTest, LoadsAsAUtf8FileWithByteOrderMark) {
    std::ifstream in(CataloguePath(GetParam()), std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(bytes.rfind("\xEF\xBB\xBF", 0), 0u);

    const TextList texts = Load(GetParam());
    EXPECT_GE(texts.size(), kCatalogueMinTexts);
    EXPECT_LE(texts.size(), kCatalogueMaxTexts);
}

TEST_P(CatalogueFileTest, EveryInventoryEntryHasAFittingText) {
    const TextList texts = Load(GetParam());
    for (const CatalogueEntry& e : kCatalogueInventory) {
        for (int n = e.first; n <= e.last; ++n) {
            const std::string misfit = Misfit(texts, e, n);
            EXPECT_EQ(misfit, "") << GetParam() << " text " << n << " \"" << Txt(texts, n) << "\"";
        }
    }
}

TEST_P(CatalogueFileTest, SpecialCharactersAreThoseTheFilesAreWrittenWith) {
    // Element text, telegram and list files are written with these; they stay
    // the same in every language so that files move between languages.
    const TextList texts = Load(GetParam());
    const CatalogueSpecials sp = SpecialTexts(texts, "/opt/vantor8");
    EXPECT_EQ(sp.khex, '$');
    EXPECT_EQ(sp.bitz[0], '0');
    EXPECT_EQ(sp.bitz[1], '1');
    EXPECT_EQ(sp.tz, ';');
    EXPECT_FALSE(sp.helpFile.empty());
    // The bit characters shown must read back: 0 among positions 1..3 of
    // text 28, 1 from position 4 on.
    const std::string& bitChars = Txt(texts, 28);
    EXPECT_LT(bitChars.find(sp.bitz[0]), 3u);
    EXPECT_GE(bitChars.find(sp.bitz[1]), 3u);
    EXPECT_NE(bitChars.find(sp.bitz[1]), std::string::npos);
}

TEST_P(CatalogueFileTest, TypeDefinitionsClassifyAsTheirOwnType) {
    // A row built from a type's defaults is recognised as that type again when
    // it comes back from the line. Types 0, 1, 12..16 and 76 are never the
    // outcome of the classification (element texts or the sender name them).
    const TextList texts = Load(GetParam());
    for (int t = 0; t < 76; ++t) {
        if (t <= 1 || (t >= 12 && t <= 16)) continue;
        const TypeDefaults d = TypeDefinition(texts, t);
        const bool sequenced = (t >= 2 && t <= 17) || (t >= 25 && t <= 43);
        EXPECT_EQ(TypeIndex(d.da, d.lg, d.tnr, sequenced ? 1 : 0, t == 17 ? 1 : 0), t)
            << GetParam() << " text " << 300 + t << " \"" << Txt(texts, 300 + t) << "\"";
    }
}

TEST(CatalogueFiles, BothLanguagesFillTheSameNumbers) {
    const TextList ger = Load(kLanguages[0]);
    const TextList usa = Load(kLanguages[1]);
    ASSERT_EQ(ger.size(), usa.size());
    for (size_t n = 0; n < ger.size(); ++n) {
        EXPECT_EQ(ger[n].empty(), usa[n].empty()) << "text " << n;
        EXPECT_EQ(ger[n] == "-", usa[n] == "-") << "text " << n;
    }
}

TEST(CatalogueFiles, FileNamesCharactersAndCountsDoNotDependOnTheLanguage) {
    // The settings, log and send definition files are found by these names:
    // a language switch must not lose them.
    const TextList ger = Load(kLanguages[0]);
    const TextList usa = Load(kLanguages[1]);
    for (const CatalogueEntry& e : kCatalogueInventory) {
        if (e.role != Role::FileName && e.role != Role::Chars && e.role != Role::Count) continue;
        for (int n = e.first; n <= e.last; ++n) EXPECT_EQ(Txt(ger, n), Txt(usa, n)) << "text " << n;
    }
}

TEST(CatalogueFiles, TypeCodesOfEitherLanguageParseInTheOther) {
    // Element text files and list rows carry type codes; a file written under
    // one language loads under the other.
    const TextList ger = Load(kLanguages[0]);
    const TextList usa = Load(kLanguages[1]);
    for (int t = 0; t < 77; ++t) {
        EXPECT_EQ(ParseTypeCode(usa, Txt(ger, 50 + t).substr(1, 4)), t + 1) << "type " << t;
        EXPECT_EQ(ParseTypeCode(ger, Txt(usa, 50 + t).substr(1, 4)), t + 1) << "type " << t;
    }
}

}  // namespace
}  // namespace vt8
