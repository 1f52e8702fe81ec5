// The filter dialog: its rows and lists written back into the filter, the
// range check of the value fields, Reset, filter files, and the commands.
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTimer>
#include <cstring>
#include <filesystem>

#include "core/log/filter.h"
#include "core/log/filter_edit.h"
#include "log_ui_fixture.h"
#include "ui/log/filter_dialog.h"
#include "ui/log/log_commands.h"

namespace vt8::test {
namespace {

using ui::FilterDialog;

// A zero-delay timer finds the modal filter dialog once FilterCommand shows it, then lets act
// drive it. Capturing act by reference holds because FilterCommand does not return before the
// dialog closes. logFilter picks the log filter instead of the output filter.
class FilterDialogTest : public LogUiTest {
protected:
    // Runs `act` on the filter dialog the command opens.
    template <class F>
    bool Command(bool logFilter, F act) {
        QTimer::singleShot(0, [&] {
            auto* d = qobject_cast<FilterDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(d, nullptr);
            act(*d);
        });
        return ui::FilterCommand(nullptr, *p, logFilter);
    }
};

// Row 3 is set to mode 2 with value 5. Row 1 gets mode 1, comparison 2, 100 and 10, after 1000 is
// refused with a hint naming 261. Unchecking status row 1 gives okein 1 and errein 0, and
// unchecking direction row 0 gives ekmsk 14 while damsk keeps 15. OK then marks the filter defined
// and active.
TEST_F(FilterDialogTest, OkStoresTheRowsAndListsAndSwitchesTheFilterOnOnlyWhenDefined) {
    std::vector<intptr_t> rebuilds;
    // Each OK is expected to post one ViewRebuild with 0 and call viewState once; both are counted
    // here and checked after the second run.
    host.onMessage = [&](HostMessage m, intptr_t w, intptr_t) {
        if (m == HostMessage::ViewRebuild) rebuilds.push_back(w);
    };
    int refreshed = 0;
    p->window.viewState = [&] { ++refreshed; };
    ResetFilter(p->ap.aflt);

    EXPECT_TRUE(Command(false, [](FilterDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Output filter");
        d.rows[3].mode->setCurrentIndex(2);
        d.rows[3].w1->setText("5");
        d.rows[1].mode->setCurrentIndex(1);
        d.rows[1].cmp->setCurrentIndex(2);
        d.rows[1].w1->setText("1000");  // above 261: refused, the dialog stays
        d.ok->click();
        EXPECT_TRUE(d.isVisible());
        EXPECT_NE(d.hintBar()->currentMessage().toStdString().find("261"), std::string::npos);
        d.rows[1].w1->setText("100");
        d.rows[1].w2->setText("10");
        d.status->item(1)->setCheckState(Qt::Unchecked);  // sound entries only
        d.direction->item(0)->setCheckState(Qt::Unchecked);
        d.fromBox->setChecked(true);
        d.fromDate->setDate(QDate(2024, 3, 5));
        d.fromTime->setTime(QTime(8, 0, 30));
        d.ok->click();
    }));
    const T_Filter& f = p->ap.aflt;
    EXPECT_EQ(f.zl[3].modus, 2);
    EXPECT_EQ(f.zl[3].w1, 5);
    EXPECT_EQ(f.zl[1].modus, 1);
    EXPECT_EQ(f.zl[1].vgl, 2);
    EXPECT_EQ(f.zl[1].w1, 100);
    EXPECT_EQ(f.zl[1].w2, 10);
    EXPECT_EQ(f.okein, 1);
    EXPECT_EQ(f.errein, 0);
    EXPECT_EQ(f.ekmsk, 14);
    EXPECT_EQ(f.damsk, 15);
    EXPECT_EQ(f.vonein, 1);
    // von holds milliseconds of the day, so 08:00:30 is (8 * 3600 + 30) * 1000 = 28 830 000.
    EXPECT_EQ(f.von, MakeDateTime(2024, 3, 5, (8 * 3600 + 30) * 1000));
    EXPECT_EQ(f.def, 1);
    EXPECT_EQ(f.aktiv, 1);
    // Telegram number 5 is now refused, 6 passes.
    T_Telegramm te = logtest::Tele(8, 2, 40);  // length 8 lies in the wrapping range
    // lga, nr and the 09:00 time stamp are expected to pass the other filter parts, so tnr alone
    // decides.
    te.lga = 44;
    te.nr = 1;
    te.dt = MakeDateTime(2024, 3, 5, 9 * 3600000);
    te.tnr = 6;
    EXPECT_TRUE(FilterPasses(f, te, 1));
    te.tnr = 5;
    EXPECT_FALSE(FilterPasses(f, te, 1));

    // Reset, then OK: nothing defined, so the filter is off.
    EXPECT_TRUE(Command(false, [](FilterDialog& d) {
        EXPECT_EQ(d.rows[3].mode->currentIndex(), 2);  // the stored filter is shown
        d.reset->click();
        EXPECT_EQ(d.rows[3].mode->currentIndex(), 0);
        EXPECT_FALSE(d.fromBox->isChecked());
        EXPECT_EQ(d.status->item(1)->checkState(), Qt::Checked);
        d.ok->click();
    }));
    EXPECT_EQ(p->ap.aflt.def, 0);
    EXPECT_EQ(p->ap.aflt.aktiv, 0);
    // The rebuild messages arrive through the event loop, which runs for at most 100 rounds until
    // both are in.
    RunUntil([&] { return rebuilds.size() >= 2; }, 100);
    EXPECT_EQ(rebuilds, (std::vector<intptr_t>{0, 0}));
    EXPECT_EQ(refreshed, 2);

    // Cancel leaves the log filter as it was.
    const T_Filter before = p->ap.lflt;
    EXPECT_FALSE(Command(true, [](FilterDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), "Log filter");
        d.rows[2].mode->setCurrentIndex(1);
        d.cancel->click();
    }));
    EXPECT_EQ(std::memcmp(&before, &p->ap.lflt, sizeof before), 0);
}

// A reset filter leaves the number row unused, so the dialog fills it with 1 and the log's count,
// 37. Focusing a value field puts its highest value in the hint bar: 1023 for row 3's second
// field.
TEST_F(FilterDialogTest, UnusedNumberRowOffersTheWholeLogAndValueFieldsShowTheirHighest) {
    Add(37);
    T_Filter f;
    ResetFilter(f);
    FilterDialog d(nullptr, *p, true, f);
    EXPECT_EQ(d.rows[0].w1->text(), "1");
    EXPECT_EQ(d.rows[0].w2->text(), "37");
    EXPECT_EQ(d.fromDate->date(), QDate(2024, 3, 5));  // the log's lower time stamp
    d.show();
    // Making the dialog active and processing events lets the focus change reach it and update the
    // hint.
    QApplication::setActiveWindow(&d);
    d.rows[3].w2->setFocus();
    QApplication::processEvents();
    EXPECT_NE(d.hintBar()->currentMessage().toStdString().find("1023"), std::string::npos);
    // A number row in use shows its own values.
    f.zl[0].modus = 1;
    f.zl[0].w1 = 7;
    f.zl[0].w2 = 9;
    FilterDialog used(nullptr, *p, true, f);
    EXPECT_EQ(used.rows[0].w1->text(), "7");
    EXPECT_EQ(used.rows[0].w2->text(), "9");
}

// saveTo refuses while a value field holds no number, and then writes no file. loadFrom ignores a
// 100-byte file and a missing one, leaving row 2 unchanged, and takes the saved file's rows and
// data kinds. Neither failure shows a notice.
TEST_F(FilterDialogTest, FilterFileIsSavedAndLoadedAndAnythingElseIgnored) {
    T_Filter f;
    ResetFilter(f);
    const std::string file = dir / "Station5.flt";
    {
        FilterDialog d(nullptr, *p, false, f);
        d.rows[2].mode->setCurrentIndex(1);
        d.rows[2].w1->setText("5");
        d.dataKind->item(3)->setCheckState(Qt::Unchecked);
        d.rows[0].w1->setText("x");  // not a number: nothing is written
        EXPECT_FALSE(d.saveTo(file));
        EXPECT_FALSE(std::filesystem::exists(file));
        d.rows[0].w1->setText("1");
        ASSERT_TRUE(d.saveTo(file));
    }
    // A saved file is 212 bytes, so the 100-byte file below is one that loadFrom must ignore.
    EXPECT_EQ(std::filesystem::file_size(file), 212u);

    FilterDialog d(nullptr, *p, false, f);
    const std::string shortFile = dir / "short.flt";
    logtest::WriteBytes(shortFile, std::string(100, '\0'));
    d.loadFrom(shortFile);
    d.loadFrom(dir / "missing.flt");
    EXPECT_EQ(d.rows[2].mode->currentIndex(), 0);
    d.loadFrom(file);
    EXPECT_EQ(d.rows[2].mode->currentIndex(), 1);
    EXPECT_EQ(d.rows[2].w1->text(), "5");
    EXPECT_EQ(d.dataKind->item(3)->checkState(), Qt::Unchecked);
    EXPECT_EQ(d.dataKind->item(2)->checkState(), Qt::Checked);
    d.ok->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    // Unchecking data kind 3 clears bit 3 of 15, which leaves damsk 7.
    EXPECT_EQ(d.filter().damsk, 7);
    EXPECT_EQ(d.filter().zl[2].modus, 1);
    EXPECT_TRUE(Notices().empty());
}

// A fresh log is built after each UseLanguage, and the log is closed and removed afterwards so the
// next language's MakeLog starts again.
TEST_F(FilterDialogTest, Screenshots) {
    for (int language : {0, 1}) {
        UseLanguage(language);
        MakeLog();
        Add(5);
        T_Filter f;
        ResetFilter(f);
        f.zl[3].modus = 1;
        f.zl[3].w1 = 600;
        FilterDialog d(nullptr, *p, false, f);
        d.show();
        InBothPalettes([&](const std::string& palette) {
            d.adjustSize();
            QApplication::processEvents();
            Screenshot(&d, std::string("filter-") + (language == 0 ? "ger" : "usa") + palette);
        });
        CloseLog(*p, logName);
        std::filesystem::remove(logName);
    }
}

}  // namespace
}  // namespace vt8::test
