// The log view: navigation codes, the thumb, the output filter, the wrap of
// the ring and the lines a rebuild draws.
#include "core/app/view_rebuild.h"
#include "core/log/program_reader.h"

#include <gtest/gtest.h>

#include "view_fixture.h"

namespace vt8 {
namespace {

using viewtest::Range;
using viewtest::ShownNumbers;

class LogViewTest : public viewtest::ViewFixture {
protected:
    // Line height 10, gap 5: the heading block ends at y 49, an entry takes
    // 25 pixels, so six entries fill the area down to 206.
    void SetUp() override {
        ViewFixture::SetUp();
        LayoutView(p->einst, v, 10, 0, 0, 206);
        OpenLogReader(*p, p->reader);
    }
    int32_t Rebuild(int code, int32_t pos = kNoThumb) { return RebuildView(*p, v, code, pos); }
    std::string LastText() const { return v.lines.empty() ? "" : v.lines.back().text; }
};

TEST_F(LogViewTest, EmptyOrAllFilteredLogShowsOnlyTheEndText) {
    for (bool filtered : {false, true}) {
        if (filtered) {
            Add(5);  // all E1
            FilterS1();
        }
        for (int code : {kViewEnd, kViewHome, kViewRedraw}) {
            EXPECT_EQ(Rebuild(code), 0);
            ASSERT_EQ(v.lines.size(), 1u) << filtered << " " << code;
            EXPECT_EQ(LastText(), "*** End of log ***");
        }
    }
}

TEST_F(LogViewTest, NavigationCodesAndThumbOnASmallLog) {
    Add(100);
    struct Case {
        int code;
        int32_t pos;
        int firstShown;
        int32_t result;
    };
    // Each case starts from Home.
    const Case cases[] = {
        {kViewEnd, kNoThumb, 95, 949},       {kViewRedraw, 1000, 95, 949},
        {kViewHome, kNoThumb, 1, 0},         {kViewRedraw, 0, 1, 0},
        {kViewRedraw, 500, 51, 505},         {kViewRedraw, 1, 1, 0},
        {kViewLineDown, kNoThumb, 2, 10},    {kViewLineUp, kNoThumb, 1, 0},
        {kViewPageDown, kNoThumb, 6, 50},    {kViewShiftPageDown, kNoThumb, 51, 505},
        {kViewCtrlPageDown, kNoThumb, 100, 1000}, {kViewShiftCtrlPageDown, kNoThumb, 100, 1000},
        {kViewRedraw, kNoThumb, 1, 0},       {kViewTimeColumn, kNoThumb, 1, 0},
    };
    for (const Case& c : cases) {
        Rebuild(kViewHome);
        EXPECT_EQ(Rebuild(c.code, c.pos), c.result) << c.code << " " << c.pos;
        const std::vector<int> shown = ShownNumbers(v);
        ASSERT_FALSE(shown.empty());
        EXPECT_EQ(shown.front(), c.firstShown) << c.code << " " << c.pos;
        // The reader stays on the first entry shown: a plain redraw keeps the place.
        Rebuild(kViewRedraw);
        EXPECT_EQ(ShownNumbers(v).front(), c.firstShown);
    }
    Rebuild(kViewEnd);
    EXPECT_EQ(Rebuild(kViewPageUp), 898);
    EXPECT_EQ(ShownNumbers(v).front(), 90);
}

TEST_F(LogViewTest, EndFillsTheAreaExactlyWithTheNewestEntryLast) {
    Add(100);
    Rebuild(kViewEnd);
    EXPECT_EQ(ShownNumbers(v), Range(95, 100));
    EXPECT_TRUE(v.full);
    // The dump line of entry 100 is the last line and ends inside the area.
    EXPECT_EQ(v.lines.back().text.substr(0, 2), "E1");
    EXPECT_LE(v.lines.back().y + v.h, v.bottom);
    // Entry 100 ends at 194: one pixel less and entry 95 no longer fits.
    LayoutView(p->einst, v, 10, 0, 0, 193);
    Rebuild(kViewEnd);
    EXPECT_EQ(ShownNumbers(v), Range(96, 100));
    // A date line between the days takes a line of its own.
    Add(1, false, 6);
    LayoutView(p->einst, v, 10, 0, 0, 206);
    Rebuild(kViewEnd);
    EXPECT_EQ(ShownNumbers(v), Range(96, 101));
    EXPECT_EQ(v.lines.back().text.substr(0, 2), "E1");
    EXPECT_LE(v.lines.back().y + v.h, v.bottom);
}

TEST_F(LogViewTest, HeadingBlockAndDateLines) {
    Add(3);
    Add(2, false, 6);
    Rebuild(kViewHome);
    ASSERT_GE(v.lines.size(), 4u);
    EXPECT_EQ(v.lines[0].text, "Log view  unfiltered  format Bit  with time");
    EXPECT_TRUE(v.lines[0].bold);
    EXPECT_EQ(v.lines[1].text, "Tuesday, March 5, 2024  entry 1 of 5");
    EXPECT_EQ(v.lines[2].text, "Dir   T St  Tel Da  ATfk SyLg Data");
    EXPECT_FALSE(v.lines[2].bold);
    EXPECT_EQ(v.lines[3].y, 49);
    std::vector<std::string> dates;
    for (const ViewLine& l : v.lines)
        if (l.text.find('/') != std::string::npos) dates.push_back(l.text);
    EXPECT_EQ(dates, std::vector<std::string>{"03/06/2024"});
    EXPECT_EQ(LastText(), "*** End of log ***");
    // The first heading line after a rebuild carries no time difference.
    EXPECT_EQ(v.lines[3].text.find("d="), std::string::npos);
    EXPECT_NE(v.lines[5].text.find("d=1.000s"), std::string::npos);
}

TEST_F(LogViewTest, OutputFilterInNavigationAndFormatChanges) {
    Add(40, true);  // even numbers are S1
    FilterS1();
    Rebuild(kViewEnd);
    EXPECT_EQ(ShownNumbers(v), (std::vector<int>{38, 40}));
    EXPECT_EQ(LastText(), "*** End of log ***");
    Rebuild(kViewHome);
    EXPECT_EQ(ShownNumbers(v).front(), 2);
    Rebuild(kViewLineDown);
    EXPECT_EQ(ShownNumbers(v).front(), 4);
    Rebuild(kViewShiftPageDown);  // 50 matching entries on: stops at the last
    EXPECT_EQ(ShownNumbers(v).front(), 40);

    // Standing on entry 5 (E1): formats 2..7 and the time column go back
    // to the matching entry before it, format 8 forward to the one after.
    for (auto [code, expected] : {std::pair{3, 4}, {kViewTimeColumn, 4}, {7, 4}, {8, 6}}) {
        p->ap.aflt.aktiv = false;
        Rebuild(kViewHome);
        Rebuild(kViewPageDown);  // 1 + 5 = 6, then back one
        Rebuild(kViewLineUp);
        ASSERT_EQ(ShownNumbers(v).front(), 5);
        p->ap.aflt.aktiv = true;
        Rebuild(code);
        EXPECT_EQ(ShownNumbers(v).front(), expected) << code;
    }
}

TEST_F(LogViewTest, GrowingLogAndOverwrittenPage) {
    Add(2);
    Rebuild(kViewEnd);
    EXPECT_EQ(ShownNumbers(v), Range(1, 2));
    Add(2);
    Rebuild(kViewRedraw);  // the view stays, and now shows the new entries
    EXPECT_EQ(ShownNumbers(v), Range(1, 4));

    Rebuild(kViewHome);
    Add(32 * 778);  // the ring wraps over the page the view stands on
    ASSERT_GT(p->log.st.firstNr, 1);
    Rebuild(kViewRedraw);
    const int64_t count = LogEntryCount(p->log);
    EXPECT_EQ(ShownNumbers(v).back(), count);
}

TEST_F(LogViewTest, LongMovesAndThumbAcrossTheWrapOfTheRing) {
    Add(40000);  // the 32 pages hold about 24900 of them
    ASSERT_GT(p->log.st.firstNr, 1);
    ASSERT_NE(p->log.st.oldestPage, 0);
    const int64_t count = LogEntryCount(p->log);
    Rebuild(kViewRedraw);  // the reader's page was overwritten: to the end

    Rebuild(kViewHome);
    EXPECT_EQ(ShownNumbers(v).front(), 1);
    EXPECT_EQ(Rebuild(kViewShiftCtrlPageDown), 1000 * 5000 / (count - 1));
    EXPECT_EQ(ShownNumbers(v).front(), 5001);
    Rebuild(kViewShiftCtrlPageDown);
    Rebuild(kViewShiftCtrlPageUp);
    EXPECT_EQ(ShownNumbers(v).front(), 5001);
    Rebuild(kViewShiftCtrlPageUp);
    Rebuild(kViewShiftCtrlPageUp);  // stops at the first entry
    EXPECT_EQ(ShownNumbers(v).front(), 1);

    for (int32_t pos : {1, 250, 500, 999}) {
        const int32_t result = Rebuild(kViewRedraw, pos);
        const int64_t expected = count * pos / 1000 + 1;
        EXPECT_EQ(ShownNumbers(v).front(), expected) << pos;
        EXPECT_EQ(result, 1000 * (expected - 1) / (count - 1));
    }
    Rebuild(kViewEnd);
    EXPECT_EQ(ShownNumbers(v).back(), count);
    Rebuild(kViewShiftCtrlPageDown);  // stops at the last entry
    EXPECT_EQ(ShownNumbers(v), std::vector<int>{static_cast<int>(count)});
}

TEST_F(LogViewTest, OnlineViewOnlyAsksForARedraw) {
    Add(3);
    p->einst.ausgonl = true;
    EXPECT_EQ(Rebuild(kViewEnd), 0);
    EXPECT_TRUE(p->log.online.redraw);
    EXPECT_TRUE(v.lines.empty());
}

TEST(ScrollCodes, ModifiersChooseTheStep) {
    EXPECT_EQ(ScrollCode(ScrollAction::PageUp, false, false), kViewPageUp);
    EXPECT_EQ(ScrollCode(ScrollAction::PageUp, false, true), kViewCtrlPageUp);
    EXPECT_EQ(ScrollCode(ScrollAction::PageUp, true, false), kViewShiftPageUp);
    EXPECT_EQ(ScrollCode(ScrollAction::PageDown, true, true), kViewShiftCtrlPageDown);
    EXPECT_EQ(ScrollCode(ScrollAction::Bottom, true, true), kViewEnd);
}

}  // namespace
}  // namespace vt8
