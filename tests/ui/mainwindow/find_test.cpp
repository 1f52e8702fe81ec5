// Find in the log view: the bar, its keys, the entry found at the top of
// the view, the texts of a failed search, and a large log searched in steps.
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStyle>

#include "ui/mainwindow/find_bar.h"
#include "ui/ui_fixture.h"
#include "ui/mainwindow/log_view_fixture.h"
#include "ui/mainwindow/view_widget.h"

namespace vt8::test {
namespace {

class FindTest : public LogViewDesktopTest {
protected:
    ui::FindBar& Bar() { return *W().findBar(); }
    void Activate() {
        QApplication::setActiveWindow(&W());
        ASSERT_TRUE(WaitFor([&] { return W().isActiveWindow(); }));
    }
    void Search(const QString& text, bool backward = false, bool regex = false) {
        Bar().regexBox()->setChecked(regex);
        Bar().field()->setText(text);
        QTest::keyClick(&W(), Qt::Key_F3, backward ? Qt::ShiftModifier : Qt::NoModifier);
    }
    QString Status() { return Bar().status()->text(); }
    QString Text(int n) { return QString::fromStdString(Txt(T(), n)); }
};

TEST_F(FindTest, CtrlFInTheOnlineViewSwitchesToTheLogView) {
    ASSERT_EQ(Start(), StartupResult::Running);
    ShowOnlineView(P());
    Activate();
    EXPECT_FALSE(Bar().isVisible());
    QTest::keyClick(&W(), Qt::Key_F, Qt::ControlModifier);
    EXPECT_FALSE(P().einst.ausgonl);
    EXPECT_TRUE(Bar().isVisible());
    EXPECT_TRUE(Bar().field()->hasFocus());
    // Typing goes into the field, not to the format keys; Escape closes the bar.
    const int format = P().einst.format;
    QTest::keyClicks(Bar().field(), "42");
    EXPECT_EQ(Bar().field()->text(), "42");
    EXPECT_EQ(P().einst.format, format);
    QTest::keyClick(Bar().field(), Qt::Key_Escape);
    EXPECT_FALSE(Bar().isVisible());
    // F3 in the online view does not search an unseen log: it opens the bar in the log view.
    ShowOnlineView(P());
    QTest::keyClick(&W(), Qt::Key_F3);
    EXPECT_FALSE(P().einst.ausgonl);
    EXPECT_TRUE(Bar().isVisible());
}

TEST_F(FindTest, NextAndPreviousPutTheEntryFoundAtTheTop) {
    ASSERT_EQ(Start(), StartupResult::Running);
    OpenTestLog({.count = 300});
    Activate();
    QTest::keyClick(W().view(), Qt::Key_Home);
    ASSERT_EQ(Top(), 1);
    QTest::keyClick(&W(), Qt::Key_F, Qt::ControlModifier);
    Search("08:00:42,");
    EXPECT_EQ(Top(), 43);
    EXPECT_EQ(Status(), "");
    Search("08:0[01]:(05|42),", true, true);
    EXPECT_EQ(Top(), 6);
    Search("08:0[01]:(05|42),", true, true);  // back past the start: from the end
    EXPECT_EQ(Top(), 103);
    EXPECT_EQ(Status(), Text(1411));
    // Return in the field searches on, Shift+Return back.
    QTest::keyClick(Bar().field(), Qt::Key_Return);
    EXPECT_EQ(Top(), 6);
    EXPECT_EQ(Status(), Text(1410));
    // Nothing found, or a broken expression: a text, and the view stays.
    Search("no such text");
    EXPECT_EQ(Status(), Text(1408));
    EXPECT_EQ(Top(), 6);
    Search("08:00:(", false, true);
    EXPECT_EQ(Status(), Text(1409));
    EXPECT_EQ(Top(), 6);
}

TEST_F(FindTest, ALargeLogIsSearchedInStepsWithProgressAndCancel) {
    ASSERT_EQ(Start(), StartupResult::Running);
    OpenTestLog({.count = 60000, .maxlog = 3});
    Activate();
    QTest::keyClick(W().view(), Qt::Key_Home);
    QTest::keyClick(&W(), Qt::Key_F, Qt::ControlModifier);
    Search("no such text");
    ASSERT_TRUE(Bar().running());
    EXPECT_TRUE(Bar().progress()->isVisible());
    EXPECT_TRUE(Bar().cancelButton()->isVisible());
    QCoreApplication::processEvents();  // the window goes on meanwhile: one step
    EXPECT_TRUE(Bar().running());
    QTest::mouseClick(Bar().cancelButton(), Qt::LeftButton);
    EXPECT_FALSE(Bar().running());
    EXPECT_FALSE(Bar().progress()->isVisible());
    EXPECT_EQ(Status(), Text(1414));
    EXPECT_EQ(Top(), 1);
    // Entry 59000 (08:00:00 + 58999 s = 00:23:19 the next day) is found in the end.
    Search("00:23:19,");
    ASSERT_TRUE(WaitFor([&] { return !Bar().running(); }, 60000));
    EXPECT_EQ(Top(), 59000);
}

// The log view with the find bar after a search that went round the log.
TEST_F(FindTest, Screenshots) {
    if (!std::getenv("VANTOR8_SCREENSHOTS")) GTEST_SKIP() << "VANTOR8_SCREENSHOTS names no folder";
    ASSERT_EQ(Start(), StartupResult::Running);
    W().resize(980, 620);
    OpenTestLog({.count = 300});
    Activate();
    for (int language : {0, 1}) {
        W().action(language == 0 ? "miGer" : "miUsa")->trigger();
        ASSERT_TRUE(WaitFor([&] { return Bar().findChild<QPushButton*>("btnFindNext")->text() ==
                                         (language == 0 ? "Weiter" : "Next"); }));
        QTest::keyClick(W().view(), Qt::Key_End);
        QTest::keyClick(&W(), Qt::Key_F, Qt::ControlModifier);
        Search("08:00:(05|42),", false, true);
        ASSERT_EQ(Top(), 6);
        InBothPalettes([&](const std::string& palette) {
            QTest::qWait(100);  // the layout and the palette take effect from the main loop
            Screenshot(&W(), std::string("find-bar-") + (language == 0 ? "ger" : "usa") + palette);
        });
    }
}

}  // namespace
}  // namespace vt8::test
