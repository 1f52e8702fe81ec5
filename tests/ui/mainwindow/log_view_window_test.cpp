// The main window's log view: the font size taken from the settings, End on
// a filtered log, and the date line between two days.
#include <QAction>
#include <QApplication>

#include "core/display/display_texts.h"
#include "ui/mainwindow/log_view_fixture.h"
#include "ui/mainwindow/view_widget.h"

namespace vt8::test {
namespace {

using LogViewWindowTest = LogViewDesktopTest;

TEST_F(LogViewWindowTest, FontSizeOutsideEightToSixteenInTheSettingsGivesTen) {
    ASSERT_EQ(Start(), StartupResult::Running);
    P().einst.farb.groesse = 20;
    W().close();
    ASSERT_TRUE(desktop->finish());
    desktop.reset();
    ASSERT_EQ(Start(), StartupResult::Running);
    EXPECT_EQ(W().view()->viewFont().pointSize(), 10);
    // A size inside the range is taken as it stands.
    P().einst.farb.groesse = 14;
    W().applyViewFont();
    EXPECT_EQ(W().view()->viewFont().pointSize(), 14);
}

TEST_F(LogViewWindowTest, EndOnAFilteredLogShowsTheLastEntriesTheFilterPasses) {
    ASSERT_EQ(Start(), StartupResult::Running);
    OpenTestLog({.count = 101, .alternate = true});
    T_Filter& f = P().ap.aflt;
    f.ekmsk = 2;  // S1 only: the even entries
    f.damsk = 15;
    f.okein = f.errein = true;
    f.def = 1;
    f.aktiv = true;
    QApplication::setActiveWindow(&W());
    QTest::keyClick(W().view(), Qt::Key_Home);
    EXPECT_EQ(Top(), 2);
    // The last entry, 101, is E1: the view ends with entry 100, the last that passes.
    QTest::keyClick(W().view(), Qt::Key_End);
    const std::vector<int> shown = ShownNumbers();
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.back(), 100);
    for (int n : shown) EXPECT_EQ(n % 2, 0) << n;
    EXPECT_TRUE(W().shownText().trimmed().endsWith(QString::fromStdString(Txt(T(), 1191))));
    // Unfiltered, End ends with the last entry, 101.
    f.aktiv = false;
    QTest::keyClick(W().view(), Qt::Key_End);
    ASSERT_FALSE(ShownNumbers().empty());
    EXPECT_EQ(ShownNumbers().back(), 101);
}

TEST_F(LogViewWindowTest, ADateLineStandsBetweenTwoDays) {
    ASSERT_EQ(Start(), StartupResult::Running);
    OpenTestLog({.count = 6, .secondDayFrom = 3});
    QApplication::setActiveWindow(&W());
    QTest::keyClick(W().view(), Qt::Key_Home);
    const QStringList lines = W().shownText().split('\n');
    const QString day5 = QString::fromStdString(ShortDate(Stamp(0, 5), P().einst.sprache));
    const QString day6 = QString::fromStdString(ShortDate(Stamp(0, 6), P().einst.sprache));
    // The second day's date once, on a line of its own, between entries 3 and 4.
    EXPECT_EQ(lines.count(day6), 1);
    EXPECT_EQ(lines.count(day5), 0);  // the first day is named in the heading
    const qsizetype dateLine = lines.indexOf(day6);
    qsizetype third = -1;
    qsizetype fourth = -1;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (lines[i].contains("08:00:02,")) third = i;
        if (lines[i].contains("08:00:03,")) fourth = i;
    }
    EXPECT_LT(third, dateLine);
    EXPECT_LT(dateLine, fourth);
}

}  // namespace
}  // namespace vt8::test
