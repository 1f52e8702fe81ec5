// The online view: one telegram per tick from the online buffer, the redraw
// that fills the area with the newest ones, scrolling, and a buffer that
// overflows between two ticks.
#include "core/app/view_online.h"

#include <gtest/gtest.h>

#include "view_fixture.h"

namespace vt8 {
namespace {

using viewtest::Range;
using viewtest::ShownNumbers;

class OnlineViewTest : public viewtest::ViewFixture {
protected:
    // Status grid bottom at 50: the heading lines stand at 56 and 72, the
    // telegrams start at 85; each takes a gap of 5 and two lines.
    void SetUp() override {
        ViewFixture::SetUp();
        p->einst.ausgonl = true;
        LayoutView(p->einst, v, 10, 0, 50, 300);
        p->log.online.redraw = true;
        OnlineViewTick(*p, v);
    }
    void Log(int count) {
        for (int i = 0; i < count; ++i) {
            T_Telegramm te{};
            te.stat = 40;
            te.ek = 1;
            te.lg = 10;
            LogTel(*p, te);
        }
    }
    // Every line inside the area, none overlapping another.
    void ExpectTidy() const {
        for (size_t i = 0; i < v.lines.size(); ++i) {
            EXPECT_LE(v.lines[i].y + v.h, v.bottom);
            for (size_t j = i + 1; j < v.lines.size(); ++j)
                EXPECT_TRUE(v.lines[i].y + v.h <= v.lines[j].y || v.lines[j].y + v.h <= v.lines[i].y);
        }
    }
};

TEST_F(OnlineViewTest, HeadingAndOneTelegramPerTick) {
    ASSERT_EQ(v.lines.size(), 2u);
    EXPECT_EQ(v.lines[0].text, viewtest::PadTo80("Online view  unfiltered  format Bit  with time"));
    EXPECT_TRUE(v.lines[0].bold);
    EXPECT_EQ(v.lines[1].y, 72);
    EXPECT_EQ(v.top, 85);
    Log(3);
    OnlineViewTick(*p, v);
    EXPECT_EQ(ShownNumbers(v), Range(1, 1));
    EXPECT_EQ(v.lines.back().y, 100);  // after the gap: heading at 90, dump at 100
    OnlineViewTick(*p, v);
    OnlineViewTick(*p, v);
    OnlineViewTick(*p, v);  // nothing left
    EXPECT_EQ(ShownNumbers(v), Range(1, 3));
    // Switched to the log view, the tick draws nothing.
    Log(1);
    p->einst.ausgonl = false;
    OnlineViewTick(*p, v);
    EXPECT_EQ(ShownNumbers(v), Range(1, 3));
}

TEST_F(OnlineViewTest, ScrollsUpKeepingTheNewestInsideTheArea) {
    for (int i = 0; i < 30; ++i) {
        Log(1);
        OnlineViewTick(*p, v);
        ExpectTidy();
    }
    const std::vector<int> shown = ShownNumbers(v);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), 30);
    EXPECT_EQ(shown, Range(shown.front(), 30));
    EXPECT_EQ(v.lines.back().text.substr(0, 2), "E1");  // its dump line is the last
    EXPECT_EQ(v.lines[0].y, 56);                         // the heading stays
}

TEST_F(OnlineViewTest, OverflowBetweenTicksDropsTheOldestTwoAtATime) {
    LayoutView(p->einst, v, 10, 0, 50, 500);  // room for all that are drawn
    p->log.online.redraw = true;
    OnlineViewTick(*p, v);
    Log(20);
    for (int i = 0; i < 20; ++i) OnlineViewTick(*p, v);
    EXPECT_EQ(ShownNumbers(v), Range(7, 20));
}

TEST_F(OnlineViewTest, RedrawFillsTheAreaWithTheNewestTelegrams) {
    Log(12);
    p->log.online.redraw = true;
    OnlineViewTick(*p, v);  // draws all it rewound at once
    ExpectTidy();
    const std::vector<int> shown = ShownNumbers(v);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), 12);
    EXPECT_EQ(shown, Range(shown.front(), 12));
    EXPECT_LE(shown.front(), 5);  // the area holds eight and a part
    EXPECT_EQ(p->log.online.ri, p->log.online.wi);
}

TEST_F(OnlineViewTest, OutputFilterHidesEntries) {
    FilterS1();
    Log(3);
    for (int i = 0; i < 3; ++i) OnlineViewTick(*p, v);
    EXPECT_TRUE(ShownNumbers(v).empty());
}

}  // namespace
}  // namespace vt8
