/*
 * Tests the help window: opening at a context's section in the catalogue's language, reusing the
 * program's one window, navigation keys, notices for a missing file or section, and help from a
 * modal dialog. The main window's F1 key and Help menu are checked through the desktop fixture,
 * and the real program's --help-section option by running it with arguments. Use switches the
 * language and points ProgDir at the source tree's help folder. ShownHeading confirms that a
 * section's heading was scrolled near the top of the view.
 */
#include "ui/help/help_window.h"

#include <QLabel>
#include <QStyle>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>
#include <QTextBlock>
#include <QTextBrowser>
#include <filesystem>

#include "core/app/help_contexts.h"
#include "support/run_program.h"
#include "support/settings_fixtures.h"
#include "ui/general/modal_helper.h"
#include "ui/general/options_dialog.h"
#include "ui/common/qt_text.h"
#include "ui/mainwindow/desktop_fixture.h"
#include "ui/mainwindow/view_widget.h"
#include "ui/ui_fixture.h"

namespace vt8::test {
namespace {

namespace fs = std::filesystem;

// VANTOR8_SOURCE_DIR is supplied by the build; the trailing slash lets file names be appended
// directly.
const std::string kHelpDir = std::string(VANTOR8_SOURCE_DIR) + "/help/";

// The section heading at the top of the help window's view; empty when the
// heading `text` is not there.
QString ShownHeading(ui::HelpWindow* w, const QString& text) {
    QTextBrowser* b = w->browser();
    // The first block whose text is exactly the heading counts. It is shown if its top lies within
    // the first four text lines of the view. Otherwise the result is "at" plus the offset, so a
    // failed comparison prints where the heading actually is.
    for (QTextBlock block = b->document()->begin(); block.isValid(); block = block.next()) {
        if (block.text() != text) continue;
        QTextCursor at(block);
        const int top = b->cursorRect(at).top();
        return top >= 0 && top < 4 * b->fontMetrics().height() ? text : QString("at %1").arg(top);
    }
    return QString();
}

class HelpWindowTest : public UiTest {
protected:
    void Use(int language) {
        UseLanguage(language);
        // ProgDir is set after UseLanguage, so the help files come from kHelpDir.
        p->av.ProgDir = kHelpDir;
    }
};

// Language 1 opens Vt8Help.html and language 0 opens Vt8Hilfe.html, both at anchor ctx5400 for the
// channel context. The window is a child of main, has title 1440, hides its notice and shows the
// heading near the top.
TEST_F(HelpWindowTest, OpensAtTheSectionInTheCataloguesLanguage) {
    QWidget main;
    main.show();
    const struct {
        int language;
        const char* file;
        const char* heading;
    } cases[] = {{1, "Vt8Help.html", "Emulator and port"}, {0, "Vt8Hilfe.html", "Emulator und Schnittstelle"}};
    for (const auto& c : cases) {
        Use(c.language);
        ASSERT_EQ(ui::ShowHelp(&main, *p, kHelpChannel), ui::HelpShown::Section);
        ui::HelpWindow* w = ui::CurrentHelpWindow();
        ASSERT_TRUE(w && w->isVisible());
        EXPECT_EQ(w->parentWidget(), &main);
        EXPECT_TRUE(w->file().endsWith(c.file));
        EXPECT_EQ(w->browser()->source().fragment(), "ctx5400");
        EXPECT_EQ(w->windowTitle().toStdString(), Txt(p->av.TxtList, 1440));
        EXPECT_FALSE(w->notice()->isVisible());
        EXPECT_EQ(ShownHeading(w, c.heading).toStdString(), c.heading);
    }
    // One window for the program, reused.
    ui::HelpWindow* first = ui::CurrentHelpWindow();
    // A second request reuses the same window and only changes its context.
    ui::ShowHelp(&main, *p, kHelpOptions);
    EXPECT_EQ(ui::CurrentHelpWindow(), first);
    EXPECT_EQ(first->context(), kHelpOptions);
}

// Opening options and then colours in one window builds a history. Alt+Left goes back to ctx5700,
// Alt+Right forward to ctx5550, Alt+Home to the contents at ctx110, and Escape hides the window.
TEST_F(HelpWindowTest, BackForwardContentsAndEscapeWorkLikeABrowser) {
    Use(1);
    QWidget main;
    main.show();
    ui::ShowHelp(&main, *p, kHelpOptions);
    ui::HelpWindow* w = ui::CurrentHelpWindow();
    QApplication::setActiveWindow(w);
    ui::ShowHelp(&main, *p, kHelpColours);
    QTest::keyClick(w->browser(), Qt::Key_Left, Qt::AltModifier);
    EXPECT_EQ(w->browser()->source().fragment(), "ctx5700");
    QTest::keyClick(w->browser(), Qt::Key_Right, Qt::AltModifier);
    EXPECT_EQ(w->browser()->source().fragment(), "ctx5550");
    QTest::keyClick(w->browser(), Qt::Key_Home, Qt::AltModifier);
    EXPECT_EQ(w->browser()->source().fragment(), "ctx110");
    QTest::keyClick(w->browser(), Qt::Key_Escape);
    EXPECT_FALSE(w->isVisible());
}

TEST_F(HelpWindowTest, AMissingFileOrSectionIsSaidInTheWindow) {
    Use(1);
    QWidget main;
    testing::TempDir dir;
    p->av.ProgDir = dir.dir();
    // With an empty folder, ShowHelp reports NoFile. The window still appears, with an empty
    // browser and notice 1441 naming the missing file's path.
    EXPECT_EQ(ui::ShowHelp(&main, *p, kHelpChannel), ui::HelpShown::NoFile);
    ui::HelpWindow* w = ui::CurrentHelpWindow();
    EXPECT_TRUE(w->isVisible());
    EXPECT_TRUE(w->notice()->text().startsWith(ui::QTxt(p->av.TxtList, 1441)));
    EXPECT_TRUE(w->notice()->text().contains(QString::fromStdString(dir / "Vt8Help.html")));
    EXPECT_TRUE(w->browser()->toPlainText().isEmpty());

    testing::WriteBytes(dir / "Vt8Help.html", "<a name=\"ctx110\"></a><h1>Only the contents</h1>");
    EXPECT_EQ(ui::ShowHelp(&main, *p, kHelpChannel), ui::HelpShown::NoSection);
    EXPECT_EQ(w->notice()->text(), ui::QTxt(p->av.TxtList, 1442) + " 5400");
    EXPECT_EQ(w->browser()->toPlainText(), "Only the contents");

    // With the real help folder again, the same window finds the section and hides its notice.
    p->av.ProgDir = kHelpDir;
    EXPECT_EQ(ui::ShowHelp(&main, *p, kHelpChannel), ui::HelpShown::Section);
    EXPECT_FALSE(w->notice()->isVisible());
}

// Help from a modal dialog: the help window takes keys while the dialog is
// open (a window the dialog blocks does not), and stays when it closes.
TEST_F(HelpWindowTest, ADialogsHelpButtonAndF1OpenItsContextWhileItIsOpen) {
    Use(1);
    QWidget main;
    main.show();
    // This separate window under main holds 200 lines so that it can scroll. It stands for a
    // window the modal dialog blocks.
    QTextBrowser blocked(&main);
    blocked.setWindowFlag(Qt::Window);
    blocked.resize(300, 200);
    blocked.setHtml(QString("<p>line</p>").repeated(200));
    blocked.show();
    bool checked = false;
    WhenShown<ui::OptionsDialog>([&](ui::OptionsDialog* d) {
        // The Help button opens the options context, parented to the dialog and already scrolled
        // down. Home reaches the help window and scrolls it to the top. The blocked browser
        // ignores Home and stays at 100.
        ASSERT_TRUE(d->help()->isVisible());
        QTest::mouseClick(d->help(), Qt::LeftButton);
        ui::HelpWindow* w = ui::CurrentHelpWindow();
        ASSERT_TRUE(w && w->isVisible());
        EXPECT_EQ(w->context(), kHelpOptions);
        EXPECT_EQ(w->parentWidget(), d);
        QScrollBar* bar = w->browser()->verticalScrollBar();
        ASSERT_GT(bar->value(), 0);
        QTest::keyClick(w->windowHandle(), Qt::Key_Home);
        EXPECT_EQ(bar->value(), 0) << "the help window is blocked by the dialog";
        blocked.verticalScrollBar()->setValue(100);
        QTest::keyClick(blocked.windowHandle(), Qt::Key_Home);
        EXPECT_EQ(blocked.verticalScrollBar()->value(), 100);

        // After the help window is closed, F1 on the dialog reopens it at the options anchor
        // ctx5700.
        w->close();
        QApplication::setActiveWindow(d);
        QTest::keyClick(d, Qt::Key_F1);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->browser()->source().fragment(), "ctx5700");
        checked = true;
        d->reject();
    });
    ui::OptionsCommand(&main, *p);
    EXPECT_TRUE(checked);
    // Once the dialog has closed, the help window stays visible and belongs to main again.
    ui::HelpWindow* w = ui::CurrentHelpWindow();
    ASSERT_TRUE(w);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->parentWidget(), &main);
}

TEST_F(HelpWindowTest, Screenshots) {
    // The test is skipped unless VANTOR8_SCREENSHOTS is set.
    if (!std::getenv("VANTOR8_SCREENSHOTS")) GTEST_SKIP() << "VANTOR8_SCREENSHOTS names no folder";
    QWidget main;
    for (int language : {0, 1}) {
        Use(language);
        InBothPalettes([&](const std::string& palette) {
            if (palette == "-dark") {
                // A dark theme brings a light link colour.
                QPalette dark = QApplication::palette();
                dark.setColor(QPalette::Link, QColor(120, 170, 255));
                QApplication::setPalette(dark);
            }
            ui::ShowHelp(&main, *p, kHelpMainWindow);
            ui::HelpWindow* w = ui::CurrentHelpWindow();
            w->resize(760, 560);
            // The palette reaches the document's default text colour on a new load.
            w->browser()->reload();
            // The short wait lets the reload finish before the window is captured.
            QTest::qWait(20);
            Screenshot(w, std::string("help-") + (language == 0 ? "ger" : "usa") + palette);
        });
    }
}

// The main window's F1 and Help menu open the help in the current language.
class HelpKeysTest : public DesktopTest {};

TEST_F(HelpKeysTest, F1AndTheHelpMenuFollowTheLanguage) {
    // Each language is chosen through its menu action. WaitFor holds until entry 1163 names that
    // language's help file and the Exit action carries entry 1361, which shows the new catalogue
    // is in place.
    ASSERT_EQ(Start(), StartupResult::Running);
    for (int language : {1, 0}) {
        W().action(language == 0 ? "miGer" : "miUsa")->trigger();
        const std::string file = language == 0 ? "Vt8Hilfe.html" : "Vt8Help.html";
        ASSERT_TRUE(WaitFor([&] {
            return Txt(T(), 1163) == file && W().action("miExit")->text().toStdString() == Txt(T(), 1361);
        }));
        QApplication::setActiveWindow(&W());
        ASSERT_TRUE(WaitFor([&] { return W().isActiveWindow(); }));
        // F1 in the main view opens the main window's section near the top. The visible miHelp2
        // action opens the contents at ctx110 in the same window.
        QTest::keyClick(W().view(), Qt::Key_F1);
        ui::HelpWindow* w = ui::CurrentHelpWindow();
        ASSERT_TRUE(w && w->isVisible());
        EXPECT_EQ(w->context(), kHelpMainWindow);
        EXPECT_TRUE(w->file().endsWith(QString::fromStdString(file)));
        const QString heading = language == 0 ? "Das Hauptfenster" : "The main window";
        EXPECT_EQ(ShownHeading(w, heading), heading);
        EXPECT_TRUE(W().action("miHelp2")->isVisible());
        W().action("miHelp2")->trigger();
        EXPECT_EQ(w->context(), kHelpContents);
        EXPECT_EQ(w->browser()->source().fragment(), "ctx110");
    }
    // Switching the language while the help is open shows the same section in the other language.
    ui::HelpWindow* w = ui::CurrentHelpWindow();
    QTest::keyClick(W().view(), Qt::Key_F1);
    ASSERT_TRUE(w->isVisible());
    // A language switch while the help window is open reloads the same context from the other
    // language's file.
    W().action("miUsa")->trigger();
    ASSERT_TRUE(WaitFor([&] { return w->file().endsWith("Vt8Help.html"); }));
    EXPECT_EQ(w->context(), kHelpMainWindow);
    EXPECT_EQ(ShownHeading(w, "The main window"), "The main window");
}

// The real program: only the help window, the heading printed.
TEST(HelpSectionOption, PrintsTheHeadingOrSaysWhatIsMissing) {
    // The offscreen platform lets the program run without a display. Exit 0 prints the heading, 1
    // means an unknown context, and 2 means a bad number or a missing --help-section. err is
    // searched for a substring, and an empty expected substring always matches.
    const std::vector<std::string> env = {"QT_QPA_PLATFORM=offscreen"};
    const struct {
        std::vector<std::string> args;
        int exitCode;
        std::string out, err;
    } cases[] = {
        {{"--help-section", "5400", "--language", "usa", "--quit"}, 0, "Emulator and port\n", ""},
        {{"--help-section", "140", "--language", "ger", "--quit"}, 0, "Das Hauptfenster\n", ""},
        {{"--help-section", "4242", "--language", "usa", "--quit"}, 1, "", "no section for help context 4242"},
        {{"--help-section", "x1", "--quit"}, 2, "", "number"},
        {{"--language", "usa", "--quit"}, 2, "", "--help-section"},
    };
    for (const auto& c : cases) {
        const ProgramRun r = RunProgram(VANTOR8_GUI, c.args, env);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args[0] << " " << c.args[1] << r.err;
        EXPECT_EQ(r.out, c.out);
        EXPECT_NE(r.err.find(c.err), std::string::npos) << r.err;
    }
    // A program beside its catalogues but without the help.
    testing::TempDir dir;
    // The program is copied next to its two catalogues but without a help file. It must exit with
    // 1 and name the unreadable file's path.
    for (const char* name : {"vantor8", "Vt8Text.usa", "Vt8Text.ger"})
        fs::copy_file(std::string(VANTOR8_RUNTIME_DIR) + "/" + name, dir / name);
    const ProgramRun r = RunProgram(dir / "vantor8", {"--help-section", "5400", "--language", "usa", "--quit"}, env);
    EXPECT_EQ(r.exitCode, 1);
    EXPECT_NE(r.err.find("the help file " + dir / "Vt8Help.html" + " cannot be read"), std::string::npos) << r.err;
    // --help names the option.
    EXPECT_NE(RunProgram(VANTOR8_GUI, {"--help"}, env).out.find("--help-section CONTEXT"), std::string::npos);
}

}  // namespace
}  // namespace vt8::test
