/*
 * Tests the help file helpers: a section is found by its numeric context anchor and runs to the
 * next anchor, giving a heading and plain text with entities decoded. Broken markup still gives a
 * bounded result, the file name comes from catalogue text 1163, and reading refuses missing files
 * and folders. Both shipped manuals must hold every context a window opens.
 */
#include "core/app/help_file.h"

#include <gtest/gtest.h>

#include "core/app/help_contexts.h"
#include "core/foundation/catalogue.h"
#include "support/settings_fixtures.h"

namespace vt8 {
namespace {

using vt8::testing::TempDir;
using vt8::testing::WriteBytes;

// Anchors ctx110, ctx55, ctx5500 and ctx5550, with named, decimal and hex entities, an unknown
// entity and a bare ampersand.
const char* const kHelp =
    "<html><body><a name=\"ctx110\"></a><h1 id=\"ctx110\">Contents &amp; keys</h1><p>All of it.</p>\n"
    "<a name=\"ctx55\"></a><h2 id=\"ctx55\">Short</h2>\n"
    "<a name=\"ctx5500\"></a>\n<h2 id=\"ctx5500\">General <i>parameters</i></h2>\n"
    "<p>Mode&nbsp;and&#32;ports: &#x2192; &auml; &bogus; a&b</p>\n"
    "<a name=\"ctx5550\"></a><h2>Colours</h2><p>x</p></body></html>";

TEST(HelpFile, SectionsRunFromTheirAnchorToTheNext) {
    const auto general = FindHelpSection(kHelp, 5500);
    ASSERT_TRUE(general);
    EXPECT_EQ(general->heading, "General parameters");
    // Tags are dropped and the heading text joins the body; &nbsp; and &#32; become blanks, known
    // entities decode, and &bogus; and the bare & stay as written.
    EXPECT_EQ(general->text, "General parameters Mode and ports: \u2192 \u00e4 &bogus; a&b");
    // 55 is a section of its own, not a prefix of 5500 or 5550.
    EXPECT_EQ(FindHelpSection(kHelp, 55)->text, "Short");
    EXPECT_EQ(FindHelpSection(kHelp, 110)->heading, "Contents & keys");
    EXPECT_EQ(FindHelpSection(kHelp, 5550)->text, "Colours x");
    // Context 5 is not found, although ctx55 begins with ctx5.
    EXPECT_FALSE(FindHelpSection(kHelp, 5));
    EXPECT_FALSE(FindHelpSection(kHelp, 6100));
    EXPECT_FALSE(FindHelpSection("", 110));
}

TEST(HelpFile, BrokenMarkupEndsQuietly) {
    // An unclosed tag, out-of-range and empty character references, and an anchor name with no tag
    // each still give a section no longer than the input.
    for (const char* html : {"<a name=\"ctx1\"><h2>open", "<a name=\"ctx1\"></a><h2>x</h2><p &#99999999;",
                             "<a name=\"ctx1\"></a>&#;&#x;&#1114112;&;", "name=\"ctx1\""}) {
        const auto s = FindHelpSection(html, 1);
        ASSERT_TRUE(s) << html;
        EXPECT_LE(s->text.size(), std::string(html).size());
    }
}

TEST(HelpFile, FileNameFollowsTheCatalogueAndReadingIsBounded) {
    TextList texts(1200);
    // An empty name text gives no file name.
    EXPECT_EQ(HelpFileName(texts, "/opt/v/"), "");
    texts[1163] = "Vt8Help.html";
    EXPECT_EQ(HelpFileName(texts, "/opt/v/"), "/opt/v/Vt8Help.html");
    EXPECT_EQ(HelpAnchor(5400), "ctx5400");

    TempDir dir;
    WriteBytes(dir / "h.html", "<p>x</p>");
    EXPECT_EQ(ReadHelpFile(dir / "h.html"), "<p>x</p>");
    EXPECT_FALSE(ReadHelpFile(dir / "missing.html"));
    EXPECT_FALSE(ReadHelpFile(""));
    EXPECT_FALSE(ReadHelpFile(dir.dir()));  // a folder is no help file
}

// Every context a window opens has a section with text in both manuals.
TEST(HelpFile, BothManualsHoldEveryContext) {
    for (const char* name : {"Vt8Hilfe.html", "Vt8Help.html"}) {
        const auto html = ReadHelpFile(std::string(VANTOR8_SOURCE_DIR) + "/help/" + name);
        ASSERT_TRUE(html) << name;
        for (int context : kAllHelpContexts) {
            const auto s = FindHelpSection(*html, context);
            ASSERT_TRUE(s) << name << " lacks " << context;
            EXPECT_FALSE(s->heading.empty()) << name << " " << context;
            // A section's text must run more than 40 characters past its heading.
            EXPECT_GT(s->text.size(), s->heading.size() + 40) << name << " " << context;
        }
    }
}

}  // namespace
}  // namespace vt8
