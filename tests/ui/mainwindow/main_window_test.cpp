/*
 * Runs the whole desktop program through DesktopTest. Each test starts it with Options(),
 * sometimes changed (an empty program folder, or demo set), then works the window through named
 * actions, keys and the queued answers. It reads the outcome back from the Program state P(), the
 * window W() and the notices recorded by the fixture's answer callback. Tests that need a second
 * start close the window, call finish() and reset the Desktop before calling Start() again, so the
 * next program reads what the first one stored when it closed. The two screenshot tests run only
 * when VANTOR8_SCREENSHOTS is set.
 */
#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QMenu>
#include <QScrollBar>
#include <QTableWidget>
#include <QToolButton>
#include <set>

#include "core/app/language.h"
#include "core/app/view_kind.h"
#include "core/foundation/catalogue.h"
#include "platform/instance_lock.h"
#include "ui/mainwindow/view_widget.h"
#include "ui/ui_fixture.h"
#include "ui/mainwindow/desktop_fixture.h"

namespace vt8::test {
namespace {

using MainWindowTest = DesktopTest;

// An empty temporary folder as progDir holds no catalogue, so start() must stop before any window
// exists, and the first recorded notice must name the German catalogue file.
TEST_F(MainWindowTest, WithoutCatalogueNoWindowAndTheErrorIsShown) {
    testing::TempDir empty;
    ui::DesktopOptions o = Options();
    o.progDir = empty.dir();
    EXPECT_EQ(Start(o), StartupResult::NoCatalogue);
    EXPECT_EQ(desktop->window(), nullptr);
    ASSERT_FALSE(notices.empty());
    EXPECT_NE(notices.front().find("Vt8Text.ger"), std::string::npos);
}

// The test holds slot 1 itself through an InstanceLock on the same lock folder, so the fixture's
// program gets slot 2 and puts that number at the head of its title. A third Desktop on that
// folder then gets NoSlot. It needs its own answer callback because it is not started through
// Start().
TEST_F(MainWindowTest, ThirdInstanceGetsNoWindowSecondShowsItsNumber) {
    platform::InstanceLock first(locks.dir());
    ASSERT_EQ(first.slot(), 1);
    ASSERT_EQ(Start(), StartupResult::Running);
    EXPECT_TRUE(W().windowTitle().startsWith("2"));
    ui::Desktop third(Options());
    third.host().answer = [](const ui::ShownNotice&) { return NoticeAnswer::Ok; };
    EXPECT_EQ(third.start(), StartupResult::NoSlot);
    EXPECT_EQ(third.window(), nullptr);
}

// With demo set, the program starts online in the online view. The waits give the demo link up to
// 8 s to raise counters 0 and 3 to at least 3 each, and then time to draw more than six lines.
TEST_F(MainWindowTest, DemoLinkDrawsTelegramsAndCountsThem) {
    ui::DesktopOptions o = Options();
    o.demo = true;
    ASSERT_EQ(Start(o), StartupResult::Running);
    EXPECT_TRUE(P().einst.online);
    EXPECT_TRUE(P().einst.ausgonl);
    ASSERT_TRUE(WaitFor([&] { return P().zaehler[0].anz >= 3 && P().zaehler[3].anz >= 3; }, 8000));
    ASSERT_TRUE(WaitFor([&] { return W().area().lines.size() > 6; }));
    EXPECT_NE(W().shownText().indexOf(" ok "), -1);
    // The grid's counters follow the log store.
    const QString e1 = W().statusGrid()->item(1, 1)->text().trimmed();
    // The cell text is trimmed and read as a number; text that is not a number reads as 0 and
    // fails the check.
    EXPECT_GT(e1.toInt(), 0);
    EXPECT_TRUE(W().action("aGoOnl")->isChecked());
    // Offline: the log view with its scroll bar.
    W().action("aGoOnl")->trigger();
    // Triggering aGoOnl while online switches both the link and the online view off.
    EXPECT_FALSE(P().einst.online);
    EXPECT_FALSE(P().einst.ausgonl);
    EXPECT_TRUE(W().scrollBar()->isVisible());
    EXPECT_FALSE(W().statusGrid()->isVisible());
    // The log view at its end: the last telegrams logged.
    ASSERT_TRUE(WaitFor([&] { return W().shownText().contains(" ok "); }));
}

// Digit keys reach the view as format choices only while the main window is active. Once the modal
// dialog holds activation, key 2 must leave the format at 3.
TEST_F(MainWindowTest, DigitKeysChooseFormatsOnlyInTheMainWindow) {
    ASSERT_EQ(Start(), StartupResult::Running);
    QApplication::setActiveWindow(&W());
    ASSERT_TRUE(WaitFor([&] { return W().isActiveWindow(); }));
    QTest::keyClick(W().view(), Qt::Key_5);
    EXPECT_EQ(P().einst.format, 5);
    QTest::keyClick(W().view(), Qt::Key_7);
    EXPECT_EQ(P().einst.format, 7);
    EXPECT_TRUE(P().einst.zeit);
    QTest::keyClick(W().view(), Qt::Key_1);  // format 7 keeps its time column
    EXPECT_TRUE(P().einst.zeit);
    // Going from format 3 to format 1 leaves the time column off, unlike going from 7 to 1 above.
    QTest::keyClick(W().view(), Qt::Key_3);
    QTest::keyClick(W().view(), Qt::Key_1);
    EXPECT_FALSE(P().einst.zeit);
    QDialog dialog(&W());
    dialog.setModal(true);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(WaitFor([&] { return dialog.isActiveWindow(); }));
    QTest::keyClick(&dialog, Qt::Key_2);
    EXPECT_EQ(P().einst.format, 3);
    EXPECT_FALSE(W().action("afBit")->isEnabled());
}

// With no output filter set, the toggle starts disabled. Enabling it by hand lets trigger() reach
// its handler, which must show text 1215.
TEST_F(MainWindowTest, OutputFilterToggleWithoutFilterSays1215) {
    ASSERT_EQ(Start(), StartupResult::Running);
    EXPECT_FALSE(W().action("aAFiltAE")->isEnabled());
    W().action("aAFiltAE")->setEnabled(true);  // as its key would reach it
    W().action("aAFiltAE")->trigger();
    EXPECT_TRUE(NoticeShown(1215));
}

// Each trigger of miLogOp while online asks text 1204 and takes one queued answer. No leaves the
// link online; Yes goes offline and opens the file that chooseFile returns.
TEST_F(MainWindowTest, OpeningALogOnlineAsks1204AndNoKeepsTheLink) {
    ui::DesktopOptions o = Options();
    o.demo = true;
    ASSERT_EQ(Start(o), StartupResult::Running);
    const std::string other = data / "other.lg8";
    W().chooseFile = [&](bool, int, const QString&) { return QString::fromStdString(other); };
    answers = {NoticeAnswer::No};
    W().action("miLogOp")->trigger();
    EXPECT_TRUE(NoticeShown(1204));
    EXPECT_TRUE(P().einst.online);
    answers = {NoticeAnswer::Yes};
    W().action("miLogOp")->trigger();
    EXPECT_FALSE(P().einst.online);
    EXPECT_EQ(P().av.dtlog, other);
}

// setelisav marks the definitions as changed, so closing asks first. Cancel keeps the window
// visible, and No lets it close.
TEST_F(MainWindowTest, CloseWithChangedDefinitionsAsks1134) {
    ASSERT_EQ(Start(), StartupResult::Running);
    P().av.setelisav = true;
    answers = {NoticeAnswer::Cancel};
    W().close();
    EXPECT_TRUE(W().isVisible());
    answers = {NoticeAnswer::No};
    W().close();
    EXPECT_FALSE(W().isVisible());
}

TEST_F(MainWindowTest, ClosedMaximisedComesBackMaximised) {
    ASSERT_EQ(Start(), StartupResult::Running);
    W().setGeometry(40, 50, 700, 500);
    // The waits let the window system apply each geometry change from the main loop before the
    // next one. Without them, close could store a state other than the 3 that is checked.
    QTest::qWait(50);
    W().showMaximized();
    QTest::qWait(50);
    W().close();
    EXPECT_EQ(P().einst.wstate, 3);
    ASSERT_TRUE(desktop->finish());
    desktop.reset();
    ASSERT_EQ(Start(), StartupResult::Running);
    EXPECT_TRUE(W().isMaximized());
}

// After a switch no control shows a text of the other language.
TEST_F(MainWindowTest, LanguageSwitchLeavesNoTextOfTheOtherLanguage) {
    ASSERT_EQ(Start(), StartupResult::Running);
    for (int language : {0, 1}) {
        W().action(language == 0 ? "miGer" : "miUsa")->trigger();
        // The switch is complete once the catalogue has loaded, sprache is set and miExit carries
        // text 1361. Checking before then could see texts of the old language.
        ASSERT_TRUE(WaitFor([&] { return P().av.TxtList.size() > 1000 && P().einst.sprache == language &&
                                         W().action("miExit")->text().toStdString() == Txt(T(), 1361); }));
        // foreign ends up holding the other catalogue's texts minus any that the current catalogue
        // also has, so texts shared by both languages never count against the switch.
        TextList other;
        ASSERT_TRUE(LoadCatalogueFile(CatalogueFileName(P().av.ProgDir, 1 - language), other).ok);
        std::set<std::string> foreign(other.begin(), other.end());
        for (const std::string& own : P().av.TxtList) foreign.erase(own);
        std::vector<std::string> shown;
        for (QAction* a : W().findChildren<QAction*>()) shown.push_back(a->text().toStdString());
        for (QToolButton* b : W().findChildren<QToolButton*>()) {
            shown.push_back(b->text().toStdString());
            shown.push_back(b->toolTip().toStdString());
        }
        for (QMenu* m : W().findChildren<QMenu*>()) shown.push_back(m->title().toStdString());
        // Empty grid cells give null items and are skipped.
        for (int r = 0; r < W().statusGrid()->rowCount(); ++r)
            for (int c = 0; c < W().statusGrid()->columnCount(); ++c)
                if (auto* item = W().statusGrid()->item(r, c)) shown.push_back(item->text().toStdString());
        // Each collected text (action texts, tool button texts and tips, menu titles and grid
        // cells) must be absent from foreign.
        for (const std::string& s : shown) EXPECT_EQ(foreign.count(s), 0u) << s << " in language " << language;
    }
}

}  // namespace
}  // namespace vt8::test

namespace vt8::test {
namespace {

// Pictures of the main window online on the demo link, for the manual.
TEST_F(MainWindowTest, ScreenshotsOnTheDemoLink) {
    if (!std::getenv("VANTOR8_SCREENSHOTS")) GTEST_SKIP() << "VANTOR8_SCREENSHOTS names no folder";
    ui::DesktopOptions o = Options();
    o.demo = true;
    ASSERT_EQ(Start(o), StartupResult::Running);
    W().resize(980, 620);
    for (int language : {0, 1}) {
        W().action(language == 0 ? "miGer" : "miUsa")->trigger();
        ASSERT_TRUE(WaitFor([&] { return W().action("miExit")->text().toStdString() == Txt(T(), 1361); }));
        InBothPalettes([&](const std::string& palette) {
            // aClear empties the view, and the wait then gives the demo link up to 6 s to draw
            // more than 30 lines. Its result is not checked, so a slower link still yields a
            // picture.
            W().action("aClear")->trigger();
            WaitFor([&] { return W().area().lines.size() > 30; }, 6000);
            Screenshot(&W(), std::string("main-window-") + (language == 0 ? "ger" : "usa") + palette);
        });
    }
}

}  // namespace
}  // namespace vt8::test
