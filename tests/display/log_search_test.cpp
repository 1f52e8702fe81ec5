// Find in the log view: direction and wrap, plain text and regular
// expressions, the output filter, a search in steps on both cores, lines of
// any length, and the entry found at the top of the view.
#include "core/app/log_search.h"

#include <gtest/gtest.h>

#include "core/app/view_rebuild.h"
#include "core/display/element_texts.h"
#include "core/foundation/status_codes.h"
#include "core/log/program_reader.h"
#include "view_fixture.h"

namespace vt8 {
namespace {

using viewtest::ShownNumbers;

class LogSearchTest : public viewtest::ViewFixture {
protected:
    void SetUp() override {
        ViewFixture::SetUp();
        LayoutView(p->einst, v, 10, 0, 0, 206);
        OpenLogReader(*p, p->reader);
    }
    // Runs a search from the view's first entry to its end; the entry found
    // (numbered as the view shows it) is put at the top of the view.
    int Find(const std::string& pattern, SearchOptions o = {}, int budget = 7) {
        if (!SearchStart(*p, s, pattern, o)) return 0;
        while (SearchStep(*p, s, budget) == SearchState::Running) {}
        if (s.state != SearchState::Found) return 0;
        ShowEntryAtTop(*p, v, s.found);
        return static_cast<int>(s.foundNr - p->log.st.firstNr + 1);
    }
    // The reader was opened on the empty log: the first rebuild goes to the end.
    void Home() {
        RebuildView(*p, v, kViewEnd, kNoThumb);
        RebuildView(*p, v, kViewHome, kNoThumb);
    }
    int Top() const { return ShownNumbers(v).empty() ? 0 : ShownNumbers(v).front(); }
    LogSearch s;
};

// Entries i = 0.. are stamped 08:00:0i: the time finds entry i + 1.
TEST_F(LogSearchTest, ForwardAndBackWrapRoundTheLogOnce) {
    Add(40);
    Home();
    const SearchOptions regex{.regex = true};
    const SearchOptions back{.regex = true, .backward = true};
    struct Step {
        SearchOptions o;
        int found;
        bool wrapped;
    };
    const Step steps[] = {{regex, 3, false}, {regex, 31, false}, {regex, 3, true},
                          {back, 31, true},  {back, 3, false}};
    for (const Step& st : steps) {
        EXPECT_EQ(Find("08:00:(02|30),", st.o), st.found);
        EXPECT_EQ(Top(), st.found);
        EXPECT_EQ(s.wrapped, st.wrapped) << st.found;
    }
    // Found before the end while the next entries, read ahead, came round
    // from the start: no wrap.
    EXPECT_EQ(Find("08:00:(02|37),", regex), 38);
    EXPECT_FALSE(s.wrapped);
    // The only match is the entry the search starts from: found last, after the wrap.
    EXPECT_EQ(Find("08:00:02,"), 3);
    EXPECT_EQ(Find("08:00:02,"), 3);
    EXPECT_TRUE(s.wrapped);
    EXPECT_EQ(s.done, 40);
}

TEST_F(LogSearchTest, PlainTextRegexAndCase) {
    Add(10);
    Home();
    struct Case {
        const char* pattern;
        SearchOptions o;
        int found;
    };
    const Case cases[] = {
        {"OK", {}, 2},                                   // the status text "ok", any case
        {"OK", {.matchCase = true}, 0},
        {"08:00:0[5-6]", {}, 0},                         // plain text: brackets are characters
        {"08:00:0[5-6]", {.regex = true}, 6},
        {"^ +7 ", {.regex = true}, 7},                   // anchored at a line's start
        {"O.", {.regex = true}, 8},
        {"O.", {.regex = true, .matchCase = true}, 0},
        {"d=", {}, 0},  // entries are matched as the top of the view shows them: no time difference
    };
    for (const Case& c : cases) {
        const int before = Top();
        const int found = Find(c.pattern, c.o);
        EXPECT_EQ(found, c.found) << c.pattern;
        if (found == 0) {
            EXPECT_EQ(s.state, SearchState::NotFound) << c.pattern;
            EXPECT_EQ(Top(), before) << c.pattern;
        }
    }
}

TEST_F(LogSearchTest, BadPatternsAndNothingToSearch) {
    LogSearch empty;
    EXPECT_FALSE(SearchStart(*p, empty, "ok", {}));  // an empty log
    EXPECT_EQ(empty.state, SearchState::NotFound);
    Add(3);
    Home();
    for (const char* bad : {"([", "*", "a{2,1}"}) {
        EXPECT_FALSE(SearchStart(*p, s, bad, {.regex = true})) << bad;
        EXPECT_EQ(s.state, SearchState::BadPattern) << bad;
        EXPECT_EQ(SearchStep(*p, s, 10), SearchState::BadPattern);
    }
    EXPECT_FALSE(SearchStart(*p, s, "", {}));
    EXPECT_EQ(Find("*"), 0);  // plain text: no pattern syntax at all
}

TEST_F(LogSearchTest, OnlyEntriesTheOutputFilterPasses) {
    Add(10, true);  // E1 and S1 in turn: entries 2, 4, ... are S1
    FilterS1();
    Home();
    EXPECT_EQ(Top(), 2);
    EXPECT_EQ(Find("08:00:02,"), 0);
    EXPECT_EQ(Find("08:00:03,"), 4);
    EXPECT_EQ(Find("08:00:0", {.backward = true}), 2);
}

// A search over many pages, a few entries per step: the view keeps its
// place between steps and a search given up leaves everything as it was.
TEST_F(LogSearchTest, StepsOverALargeLogAndCancel) {
    Add(3000);
    RebuildView(*p, v, kViewEnd, kNoThumb);
    const int top = Top();
    const std::vector<ViewLine> shown = v.lines;
    ASSERT_TRUE(SearchStart(*p, s, "no such text", {}));
    EXPECT_EQ(SearchStep(*p, s, 300), SearchState::Running);
    EXPECT_EQ(s.done, 300);
    EXPECT_EQ(SearchPercent(s), 10);
    EXPECT_TRUE(s.wrapped);  // from near the end round to the start
    RebuildView(*p, v, kViewRedraw, kNoThumb);
    EXPECT_EQ(Top(), top);
    EXPECT_EQ(v.lines.size(), shown.size());
    // Given up half-way: nothing to undo, the view stays.
    for (int i = 0; i < 4; ++i) SearchStep(*p, s, 300);
    EXPECT_EQ(SearchPercent(s), 50);
    RebuildView(*p, v, kViewRedraw, kNoThumb);
    EXPECT_EQ(Top(), top);
    // Run to the end: every entry looked at once.
    while (SearchStep(*p, s, 1000) == SearchState::Running) {}
    EXPECT_EQ(s.state, SearchState::NotFound);
    EXPECT_EQ(s.done, 3000);
    // Found far back over page boundaries, shown at the top.
    EXPECT_EQ(Find("08:00:05,", {.backward = true}), 6);
    EXPECT_EQ(Top(), 6);
    // Cancelled: its own reader is let go, and it goes no further.
    ASSERT_TRUE(SearchStart(*p, s, "no such text", {}));
    EXPECT_EQ(SearchStep(*p, s, 300), SearchState::Running);
    SearchCancel(s);
    EXPECT_FALSE(ReaderIsOpen(s.reader));
    EXPECT_EQ(SearchStep(*p, s, 300), SearchState::NotFound);
    EXPECT_EQ(s.done, 300);
}

// A batch large enough for both cores: the first match wins whichever
// thread finds it, the helper's part included, in either direction.
TEST_F(LogSearchTest, BothCoresFindTheFirstMatchOfABatch) {
    Add(3000);
    Home();
    const SearchOptions regex{.regex = true};
    const SearchOptions back{.regex = true, .backward = true};
    struct Case {
        const char* pattern;
        SearchOptions o;
        int found;
    };
    const Case cases[] = {
        {"08:(00:09|45:00),", regex, 10},   // in both parts: the earlier
        {"08:(45:00|49:00),", regex, 2701},  // in the later part only
        {"08:(00:09|45:00),", back, 10},    // back from 2701 round the end
        {"08:00:(08|07),", back, 9},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Find(c.pattern, c.o, 4000), c.found) << c.pattern;
        EXPECT_EQ(Top(), c.found) << c.pattern;
    }
    EXPECT_EQ(Find("no such text", {}, 4000), 0);
    EXPECT_EQ(s.done, 3000);
}

// Element texts of 25,000 characters on every telegram address (8 range
// lines) make heading lines longer than any window: expressions that make a
// backtracking matcher recurse once per character run in bounded time, and
// only the first kMaxMatchedLine bytes of a line are looked at.
TEST_F(LogSearchTest, LongLinesAndHeavyPatterns) {
    std::string text;
    for (int i = 0; i < 12'500; ++i) text += "NM";
    text += "X";
    std::string file;
    for (int tfk = 0; tfk < 2; ++tfk)
        for (int da = 0; da < 4; ++da)
            file += std::to_string(tfk) + ";" + std::to_string(da) + ";0-1023;;" + text + ";\n";
    ParseElementTexts(p->av.TxtList, ';', file, p->txt);
    ASSERT_EQ(p->txt.anz, 8 * 1024);
    for (int i = 0; i < 600; ++i) {  // line telegrams: their heading line shows the element text
        T_Telegramm te{};
        te.ta = kTaTelegram;
        te.stat = kStatSound;
        te.ek = 1;
        te.lg = 10;
        te.dt = viewtest::Sec(i);
        ASSERT_TRUE(StoreEntry(p->log, te));
    }
    Home();
    for (const char* pattern : {"(N|M)*X", ".*X", "(N|M|NM)*X", "^.*(.*)*X"}) {
        EXPECT_EQ(Find(pattern, {.regex = true}, 1000), 0) << pattern;
        EXPECT_EQ(s.state, SearchState::NotFound) << pattern;
    }
    EXPECT_EQ(Find("X", {}, 1000), 0);
    EXPECT_EQ(Find("NMNM", {.matchCase = true}, 1000), 2);
    EXPECT_EQ(Find("(NM){100}", {.regex = true}, 1000), 3);
}

// The matching of lines on its own: what a line matches, where the first
// matching line of a block starts, and the patterns that cannot be compiled.
TEST(LineMatcher, LinesAndBlocks) {
    struct Case {
        const char* pattern;
        MatchOptions o;
        const char* line;
        bool matches;
    };
    const MatchOptions regex{.regex = true};
    const Case cases[] = {
        {"ok", {}, "  Status OK", true},
        {"ÄRGER", {}, "kein ärger", true},                // case folded beyond ASCII
        {"ÄRGER", {.matchCase = true}, "kein ärger", false},
        {"a.c", {}, "abc", false},                        // plain text: no pattern syntax
        {"a.c", {}, "xa.cx", true},
        {"^ +7 ", regex, "   7 E1", true},
        {"E1$", regex, "   7 E1", true},
        {"\\Aab", regex, "ab", true},                     // \A: the line's start
        {"(?-m)^ab$", regex, "ab", true},
        {"b\\z", regex, "ab", true},
        {"(a|b)*c", regex, "ababab", false},
    };
    for (const Case& c : cases) {
        LineMatcher m;
        ASSERT_TRUE(MakeLineMatcher(m, c.pattern, c.o)) << c.pattern;
        EXPECT_EQ(LineMatches(m, c.line), c.matches) << c.pattern << " / " << c.line;
        // The same line inside a block, after another.
        const std::string block = std::string("zzz\n") + c.line + "\nzzz\n";
        EXPECT_EQ(FirstMatchingLine(m, block), c.matches ? 4 : std::string::npos) << c.pattern;
    }
    // Nothing matches across a line end, whatever the pattern says.
    for (const char* pattern : {"a\\sb", "a[^x]b", "a\\nb", "(?s)a.b", "a\\Cb"}) {
        LineMatcher m;
        ASSERT_TRUE(MakeLineMatcher(m, pattern, regex)) << pattern;
        EXPECT_EQ(FirstMatchingLine(m, "xa\nbx\n"), std::string::npos) << pattern;
    }
    LineMatcher m;
    for (const char* bad : {"", "([", "*", "a{2,1}", "(?<name", "a{1001}", "\\8"})
        EXPECT_FALSE(MakeLineMatcher(m, bad, regex)) << bad;
    EXPECT_FALSE(LineMatches(m, "anything"));
    EXPECT_TRUE(MakeLineMatcher(m, "([", {}));  // plain text
    EXPECT_TRUE(LineMatches(m, "f(["));
}

}  // namespace
}  // namespace vt8
