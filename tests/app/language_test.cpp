/*
 * Tests LoadLanguage with catalogues written into a temporary program folder: language 0 reads the
 * German file and language 1 the American one. A full catalogue sets the special characters and
 * the help file name, while a short one fails with an error notice.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "core/app/language.h"
#include "support/fake_clock.h"
#include "support/settings_fixtures.h"

namespace vt8 {
namespace {

// Each line is a four-digit number, two blanks and the text; texts 25, 27, 1172 and 1163 hold the
// values the loader reads as special characters and the help file name.
void WriteCatalogue(const std::string& path, int count, const std::string& prefix) {
    std::ofstream f(path);
    for (int i = 0; i < count; ++i) {
        char num[8];
        std::snprintf(num, sizeof num, "%04d", i);
        std::string text = prefix + std::to_string(i);
        if (i == 25) text = "#";
        if (i == 27) text = "-+";
        if (i == 1172) text = "/";
        if (i == 1163) text = "manual.html";
        f << num << "  " << text << "\n";
    }
}

TEST(Language, LoadAppliesTheSpecialTextsAndAnErrorGoesToTheHost) {
    testing::TempDir dir;
    WriteCatalogue(dir / "Vt8Text.ger", 1200, "de");
    WriteCatalogue(dir / "Vt8Text.usa", 999, "en");  // one text short
    test::FakeHost host;
    auto p = std::make_unique<Program>();
    p->host = &host;
    p->av.ProgDir = dir.dir();

    ASSERT_TRUE(LoadLanguage(*p, 0));
    EXPECT_EQ(p->av.TxtList.size(), 1200u);
    EXPECT_EQ(p->av.khex, '#');
    EXPECT_EQ(p->av.bitz[0], '-');
    EXPECT_EQ(p->av.bitz[1], '+');
    EXPECT_EQ(p->av.tz, '/');
    EXPECT_EQ(p->helpFile, dir.dir() + "manual.html");
    EXPECT_TRUE(host.notices.empty());

    // The American file holds only 999 texts, so loading fails with an error notice that puts the
    // file path on a second line, and the texts read so far stay loaded.
    EXPECT_FALSE(LoadLanguage(*p, 1));
    ASSERT_EQ(host.notices.size(), 1u);
    EXPECT_EQ(host.notices[0].symbol, NoticeSymbol::Error);
    EXPECT_EQ(host.notices[0].text, "Program text file missing/wrong 1000\r\n" + dir.dir() + "Vt8Text.usa");
    EXPECT_EQ(p->av.TxtList.size(), 999u);  // keeps what was read
}

}  // namespace
}  // namespace vt8
