/*
 * Tests the general parameters dialog and command, the options dialog and command, and the info
 * window. The fixture gives each test default parameters, a data folder and a log of its own in a
 * temporary folder. It also keeps a config store in a second temporary folder for the commands to
 * save into, and records rebuild requests. Commands open their dialogs modally, so a test uses
 * WhenShown to act on the dialog. The queued `answers` reply to Yes/No notices, and `Notices()`
 * returns the texts shown.
 */
#include "core/app/general_field_rules.h"
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <filesystem>

#include "core/app/general_parameters.h"
#include "core/foundation/protocol_mode.h"
#include "core/foundation/record_defaults.h"
#include "core/log/log_file.h"
#include "core/log/log_format.h"
#include "core/version.h"
#include "platform/config_store.h"
#include "platform/serial_port_io.h"
#include "support/pty_pair.h"
#include "support/settings_fixtures.h"
#include "ui/general/general_parameters_dialog.h"
#include "ui/general/info_window.h"
#include "ui/general/modal_helper.h"
#include "ui/general/options_dialog.h"
#include "ui/general/range_field.h"
#include "ui/ui_fixture.h"

namespace vt8::test {
namespace {

class GeneralDialogs : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Prepare runs for every test; the screenshot test runs it again after each language
        // switch.
        Prepare();
    }

    // A program with its defaults and a log in a data folder of its own.
    void Prepare() {
        SetDefaults(p->ap);
        p->av.DataDir = data.dir();
        p->av.dtlog = data / "test.lg8";
        p->av.pnr = 1;
        // The log is created after DataDir and dtlog are set, so it works on the temporary log
        // file.
        CreateLog(*p);
        // Only ViewRebuild codes are kept, in the order they arrive.
        host.onMessage = [this](HostMessage m, intptr_t code, intptr_t) {
            if (m == HostMessage::ViewRebuild) rebuilds.push_back(static_cast<int>(code));
        };
    }

    // Pending events run first, so messages delivered through the event loop are recorded before
    // the vector is read.
    std::vector<int> Rebuilds() {
        QApplication::processEvents();
        return rebuilds;
    }

    vt8::testing::TempDir data;
    vt8::testing::TempDir config;
    // The commands' stored settings go to a file in the temporary config folder.
    platform::ConfigStore storage{config / "vantor8.conf"};
    QMainWindow main;
    std::vector<int> rebuilds;
};

// ilo names the control that gets the focus back: 6 puts it on fullScale11 with hint 198. The
// protocol combo has five entries, and 2 is preselected.
TEST_F(GeneralDialogs, TheGeneralDialogShowsTheRecordAndRefusesValuesOutOfRange) {
    GeneralParamsEdit edit{p->ap, p->av.DataDir};
    edit.ap.prot = 2;
    edit.ap.mwbits8 = 200;
    edit.ap.ilo = 6;
    ui::GeneralParametersDialog d(&main, *p, edit);
    d.show();
    QApplication::setActiveWindow(&d);
    QApplication::processEvents();
    EXPECT_EQ(d.windowTitle().toStdString(), Txt(p->av.TxtList, 180));
    EXPECT_EQ(d.protocol()->count(), 5);
    EXPECT_EQ(d.protocol()->currentIndex(), 2);
    EXPECT_EQ(d.fullScale8()->text(), "200");
    EXPECT_TRUE(d.fullScale11()->hasFocus()) << "the focus returns to control 6";
    EXPECT_EQ(d.hintBar()->currentMessage().toStdString(), Txt(p->av.TxtList, 198));

    d.fullScale8()->setText("20");
    d.protocol()->setCurrentIndex(1);
    // 20 breaks the 50 to 255 rule, so OK keeps the dialog open, moves the focus to that field,
    // shows the error and copies nothing into edit.
    d.okButton()->click();
    EXPECT_TRUE(d.isVisible()) << "the dialog stays open";
    EXPECT_EQ(d.hintBar()->currentMessage().toStdString(),
              "Value not allowed. Please enter a value from 50 to 255.");
    // The dialog's error is exactly the text CheckEntry gives for this rule and value.
    EXPECT_EQ(d.hintBar()->currentMessage().toStdString(), CheckEntry(p->av, kRuleFullScale8, "20").error);
    EXPECT_TRUE(d.fullScale8()->hasFocus());
    EXPECT_EQ(edit.ap.prot, 2) << "nothing taken yet";

    d.fullScale8()->setText("60");
    d.logSize()->setFocus();
    // The Up arrow raises the log size by one.
    QTest::keyClick(d.logSize(), Qt::Key_Up);
    EXPECT_EQ(d.logSize()->text().toInt(), p->ap.maxlog + 1) << "the arrow keys step the log size";
    // Once every value is valid, OK copies them all into edit. ilo records 7, because the log size
    // field had the focus last.
    d.okButton()->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(edit.ap.prot, 1);
    EXPECT_EQ(edit.ap.mwbits8, 60);
    EXPECT_EQ(edit.ap.maxlog, p->ap.maxlog + 1);
    EXPECT_EQ(edit.ap.ilo, 7) << "the log size field had the focus last";
}

// A data folder that does not exist brings up notice 567. No keeps the dialog open and creates
// nothing. Yes creates the nested path, accepts the dialog and stores the path with a trailing
// slash.
TEST_F(GeneralDialogs, ANewDirectoryIsCreatedOnlyOnYes) {
    GeneralParamsEdit edit{p->ap, p->av.DataDir};
    ui::GeneralParametersDialog d(nullptr, *p, edit);
    d.show();
    const std::string fresh = data / "new/inner";
    d.dataDirectory()->setText(QString::fromStdString(fresh));
    answers = {NoticeAnswer::No};
    d.okButton()->click();
    EXPECT_TRUE(d.isVisible());
    EXPECT_FALSE(std::filesystem::exists(fresh));
    answers = {NoticeAnswer::Yes};
    d.okButton()->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_TRUE(std::filesystem::is_directory(fresh));
    EXPECT_EQ(edit.dataDir, fresh + "/");
    EXPECT_EQ(Notices()[0], Txt(p->av.TxtList, 567));
}

// A changed log size asks, with notice 1328, whether to make the log anew. Yes applies it: maxlog
// and the log's page count follow the new size, the result is Applied and a rebuild with code 0
// follows.
TEST_F(GeneralDialogs, ANewLogSizeMakesTheLogAnewOnYes) {
    const int32_t old = p->ap.maxlog;
    answers = {NoticeAnswer::Yes};
    WhenShown<ui::GeneralParametersDialog>([old](ui::GeneralParametersDialog* d) {
        d->logSize()->setValue(old + 3);
        d->okButton()->click();
    });
    const auto outcome = ui::GeneralParametersCommand(&main, *p, storage);
    EXPECT_TRUE(outcome.confirmed);
    EXPECT_EQ(outcome.result, GeneralParamsResult::Applied);
    EXPECT_EQ(Notices().back(), Txt(p->av.TxtList, 1328));
    EXPECT_EQ(p->ap.maxlog, old + 3);
    EXPECT_EQ(p->log.st.pageCount, PageCountFor(old + 3));
    EXPECT_EQ(Rebuilds().back(), 0);
}

// With No the log size and page count stay as they were, but the other change, traffic type 1, is
// still stored in vka.
TEST_F(GeneralDialogs, NoKeepsTheOldLogSize) {
    const int32_t old = p->ap.maxlog;
    answers = {NoticeAnswer::No};
    WhenShown<ui::GeneralParametersDialog>([old](ui::GeneralParametersDialog* d) {
        d->logSize()->setValue(old + 3);
        d->trafficType()->setCurrentIndex(1);
        d->okButton()->click();
    });
    ui::GeneralParametersCommand(&main, *p, storage);
    EXPECT_EQ(p->ap.maxlog, old);
    EXPECT_EQ(p->ap.vka, 1);
    EXPECT_EQ(p->log.st.pageCount, PageCountFor(old));
}

// memcmp compares the whole parameter record byte by byte, so any change at all fails the check. A
// cancelled dialog still asks for one rebuild with code 0.
TEST_F(GeneralDialogs, CancelChangesNothingAndAsksForARebuild) {
    const T_AllgPar before = p->ap;
    WhenShown<ui::GeneralParametersDialog>([](ui::GeneralParametersDialog* d) {
        d->protocol()->setCurrentIndex(0);
        d->cancelButton()->click();
    });
    const auto outcome = ui::GeneralParametersCommand(&main, *p, storage);
    EXPECT_FALSE(outcome.confirmed);
    EXPECT_EQ(std::memcmp(&before, &p->ap, sizeof before), 0);
    EXPECT_EQ(Rebuilds(), std::vector<int>{0});
}

TEST_F(GeneralDialogs, TheProgrammingDeviceModeRunsAndTheModeBeforeComesBack) {
    PtyPair pty;
    // Every port number the port object asks for maps to the pseudo-terminal's slave side, so com1
    // opens without real hardware.
    platform::SerialPortIo io([&pty](int) { return pty.slavePath(); });
    p->com1.pCp = &io;
    p->com1.bp.cnr = 1;
    p->ap.prot = 2;
    WhenShown<ui::GeneralParametersDialog>([](ui::GeneralParametersDialog* d) {
        d->protocol()->setCurrentIndex(kModeProgDevice);
        d->okButton()->click();
    });
    // The programming device mode reports ToolRunning and keeps protocol 2 as returnProt. It
    // switches prot to that mode and opens com1.
    const auto outcome = ui::GeneralParametersCommand(&main, *p, storage);
    EXPECT_EQ(outcome.result, GeneralParamsResult::ToolRunning);
    EXPECT_EQ(outcome.tool.mode, kModeProgDevice);
    EXPECT_EQ(outcome.tool.returnProt, 2);
    EXPECT_EQ(p->ap.prot, kModeProgDevice);
    EXPECT_TRUE(p->com1.se.open);

    auto tool = outcome.tool;
    // EndToolMode puts the saved protocol back and closes the port.
    EndToolMode(*p, tool);  // the tool's window has closed
    EXPECT_EQ(p->ap.prot, 2);
    EXPECT_FALSE(p->com1.se.open);
    // io is local to this test, so the program's pointer to it is cleared before io goes away.
    p->com1.pCp = nullptr;
}

TEST_F(GeneralDialogs, OptionsAreStoredOnOkAndTheRebuildFollowsEitherWay) {
    // opt[0] must start out set, so that unchecking it is a real change.
    ASSERT_TRUE(p->einst.opt[0]);
    p->einst.opt[13] = true;
    WhenShown<ui::OptionsDialog>([](ui::OptionsDialog* d) {
        d->list()->item(0)->setCheckState(Qt::Unchecked);
        d->cancelButton()->click();
    });
    // Cancel returns false and keeps the options, yet still asks for a rebuild.
    EXPECT_FALSE(ui::OptionsCommand(&main, *p));
    EXPECT_TRUE(p->einst.opt[0]);
    EXPECT_EQ(Rebuilds(), std::vector<int>{0});

    WhenShown<ui::OptionsDialog>([this](ui::OptionsDialog* d) {
        // The title is entry 1231 and the item count is read from 1232. Item texts start at 1233,
        // so item 1 is 1234. The first row starts as the current row, and each box shows the
        // stored option.
        EXPECT_EQ(d->windowTitle().toStdString(), Txt(p->av.TxtList, 1231));
        ASSERT_EQ(d->list()->count(), 14);
        EXPECT_EQ(d->list()->item(1)->text().toStdString(), Txt(p->av.TxtList, 1234));
        EXPECT_EQ(d->list()->currentRow(), 0);
        EXPECT_EQ(d->list()->item(13)->checkState(), Qt::Checked);
        d->list()->item(0)->setCheckState(Qt::Unchecked);
        d->okButton()->click();
    });
    EXPECT_TRUE(ui::OptionsCommand(&main, *p)) << "the main window takes F8 away";
    EXPECT_FALSE(p->einst.opt[0]);
    EXPECT_TRUE(p->einst.opt[13]);
    EXPECT_EQ(Rebuilds(), (std::vector<int>{0, 0}));
}

// Entry 1232 sets the item count, so only three options appear. An option past that count, opt[5],
// keeps its value through OK, and the dialog writes into the array it was given.
TEST_F(GeneralDialogs, OptionsBeyondTheCatalogueCountKeepTheirValues) {
    p->av.TxtList[1232] = "3";
    p->einst.opt[5] = true;
    bool opt[kOptionCount];
    std::copy(std::begin(p->einst.opt), std::end(p->einst.opt), opt);
    ui::OptionsDialog d(nullptr, p->av.TxtList, opt);
    ASSERT_EQ(d.list()->count(), 3);
    d.list()->item(2)->setCheckState(Qt::Checked);
    d.okButton()->click();
    EXPECT_TRUE(opt[2]);
    EXPECT_TRUE(opt[5]);
}

TEST_F(GeneralDialogs, TheInfoWindowShowsTheCompiledVersion) {
    ui::InfoWindow w(&main, p->av.TxtList);
    EXPECT_EQ(w.windowTitle().toStdString(), Txt(p->av.TxtList, 1323));
    ASSERT_EQ(w.list()->count(), 8);
    EXPECT_EQ(w.list()->item(1)->text().toStdString(), Txt(p->av.TxtList, 1324));
    EXPECT_EQ(w.list()->item(5)->text().toStdString(),
              "Version " + std::to_string(kVersionMajor) + "." + std::to_string(kVersionMinor) + "." +
                  std::to_string(kVersionPatch) + ".0   " + kVersion + " for Linux");
    EXPECT_EQ(w.list()->item(7)->text().toStdString(), Txt(p->av.TxtList, 1326));

    // A letter key is enough to end the window, so InfoCommand returns, and one rebuild with code
    // 0 follows.
    WhenShown<ui::InfoWindow>([](ui::InfoWindow* win) { QTest::keyClick(win, Qt::Key_A); });
    ui::InfoCommand(&main, *p);
    EXPECT_EQ(Rebuilds(), std::vector<int>{0});
}

TEST_F(GeneralDialogs, Screenshots) {
    for (int language : {0, 1}) {
        UseLanguage(language);
        // Prepare runs again after the language switch, before any dialog is built.
        Prepare();
        const std::string lang = language == 0 ? "ger" : "usa";
        InBothPalettes([&](const std::string& suffix) {
            GeneralParamsEdit edit{p->ap, p->av.DataDir};
            ui::GeneralParametersDialog g(nullptr, *p, edit);
            g.show();
            QApplication::processEvents();
            Screenshot(&g, "general-parameters-" + lang + suffix);
            ui::OptionsDialog o(nullptr, p->av.TxtList, p->einst.opt);
            o.show();
            QApplication::processEvents();
            Screenshot(&o, "options-" + lang + suffix);
            ui::InfoWindow i(nullptr, p->av.TxtList);
            i.show();
            QApplication::processEvents();
            Screenshot(&i, "info-" + lang + suffix);
        });
    }
}

}  // namespace
}  // namespace vt8::test
