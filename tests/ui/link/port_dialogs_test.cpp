/*
 * Tests the direct-mode and interface parameter dialogs that EmulatorPortCommand opens, driving
 * each one inside the fixture's Command helper. Confirmed values land in the channel's bp record,
 * and the channel closes for a pause; AwaitSwitch then waits until it is reopened on the chosen
 * pseudo-terminal. Refused entries keep the dialog open, with a hint and the focus on the bad
 * field, and Cancel leaves the record byte for byte. Type replaces a line edit's content by key
 * clicks, so the dialogs' own key handling runs.
 */
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTest>
#include <cstring>

#include "core/app/online_state.h"
#include "core/foundation/text_format.h"
#include "core/link/channel_field_rules.h"
#include "link_fixture.h"
#include "ui/common/catalogue_controls.h"
#include "ui/link/direct_port_dialog.h"
#include "ui/link/interface_port_dialog.h"

namespace vt8::test {
namespace {

using ui::DirectPortDialog;
using ui::InterfacePortDialog;

std::vector<std::string> Items(const QComboBox* box) {
    std::vector<std::string> items;
    for (int i = 0; i < box->count(); ++i) items.push_back(box->itemText(i).toStdString());
    return items;
}

// Select-all first makes the typed text replace the old content instead of adding to it. Setting
// the focus makes the key clicks reach the field as a user's would.
void Type(QLineEdit* e, const QString& text) {
    e->setFocus();
    e->selectAll();
    QTest::keyClicks(e, text);
}

using DirectDialog = LinkDialogTest;

TEST_F(DirectDialog, ConfirmedValuesGoIntoTheChannelWhichIsReopened) {
    // Going online first opens both channels, so the test can see channel 1 closed for the pause
    // and then reopened while channel 2 stays open.
    p->einst.online = true;
    ApplyOnlineState(*p);
    ASSERT_TRUE(p->com1.se.open && p->com2.se.open);
    const bool ok = Command<DirectPortDialog>(1, [&](DirectPortDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), Txt(p->av.TxtList, 652));
        EXPECT_EQ(d.pages()->tabText(0).toStdString(), Txt(p->av.TxtList, 559));
        EXPECT_EQ(d.pages()->tabText(1).toStdString(), Txt(p->av.TxtList, 560));
        // Channel 2 holds port 4: it is not offered.
        EXPECT_EQ(Items(d.portBox()), (std::vector<std::string>{" no port", " 3 \xE2\x80\x94 " + DeviceOf(3),
                                                                 " 5 \xE2\x80\x94 " + DeviceOf(5)}));
        // Index 1 is port 3, which Attach gave channel 1.
        EXPECT_EQ(d.portBox()->currentIndex(), 1);
        // A window manager tells the frame only once it has framed the window.
        EXPECT_TRUE(QTest::qWaitFor([&] { return d.frameGeometry().top() == main.frameGeometry().top() + 50; }, 5000))
            << "50 below the main window's top: " << d.frameGeometry().top() << " for " << main.frameGeometry().top();
        // Index 2 picks port 5. Baud index 9 maps to the rate in text 657 + 9, as checked after
        // OK.
        d.portBox()->setCurrentIndex(2);
        d.baudBox()->setCurrentIndex(9);
        d.parityBox()->setCurrentIndex(1);
        Type(d.stationField(), "3 5");
        Type(d.lockTimeField(), "25");
        d.changesList()->item(1)->setCheckState(Qt::Checked);  // DSR
        QTest::mouseClick(d.okButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(ok);
    const T_BetriebsPar& bp = p->com1.bp;
    EXPECT_EQ(bp.cnr, 5);
    EXPECT_EQ(bp.BaudI, 9);
    EXPECT_EQ(bp.baud, TextInt(p->av.TxtList, 657 + 9, -1));
    EXPECT_EQ(bp.pari, 1);
    EXPECT_EQ(bp.spzt, 25);
    // Only the top three bits of paend are checked; 0x40 is what the checked DSR row is expected
    // to leave in them.
    EXPECT_EQ(bp.paend & 0xE0, 0x40);
    ASSERT_EQ(bp.st.anz, 2);
    EXPECT_EQ(bp.st.a[0], 3);
    EXPECT_EQ(bp.st.a[1], 5);
    EXPECT_EQ(bp.st.a[2], p->av.globst) << "the global station closes the list";
    EXPECT_FALSE(p->com1.se.open) << "closed for the pause";
    AwaitSwitch(1);
    EXPECT_TRUE(p->com1.se.open);
    EXPECT_TRUE(port1.isOpen());
    EXPECT_EQ(port1.port().device(), DeviceOf(5));
    EXPECT_TRUE(p->com2.se.open);
}

// A number typed into the editable port box becomes an entry " 7" at the end of the list, and text
// with no number falls back to index 0, "no port". OK takes the last typed number as cnr.
TEST_F(DirectDialog, APortTypedInIsAddedAndTaken) {
    const bool ok = Command<DirectPortDialog>(1, [&](DirectPortDialog& d) {
        d.pages()->setCurrentIndex(1);
        QLineEdit* typed = d.portBox()->lineEdit();
        Type(typed, "7");
        QTest::keyClick(typed, Qt::Key_Return);
        EXPECT_FALSE(typed->hasFocus()) << "Enter moves on";
        EXPECT_EQ(d.portBox()->currentText().toStdString(), " 7");
        EXPECT_EQ(d.portBox()->findText(" 7"), d.portBox()->count() - 1) << "added to the list";
        Type(typed, "abc");
        QTest::keyClick(typed, Qt::Key_Tab);
        EXPECT_EQ(d.portBox()->currentIndex(), 0) << "no number: no port";
        Type(typed, "7");
        QTest::mouseClick(d.okButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(p->com1.bp.cnr, 7);
    AwaitSwitch(1);
}

TEST_F(DirectDialog, BadEntriesKeepTheDialogOpenAndCancelKeepsTheRecord) {
    // The memcmp at the end compares against this copy. opt[9] is set because forced line bits
    // would change data and stop even on Cancel.
    const T_BetriebsPar before = p->com1.bp;
    p->einst.opt[9] = true;  // line bits selectable: nothing is forced
    struct Case {
        const char* stations;
        const char* lockTime;
        int hint;
        std::string error;
    };
    // The expected texts come from CheckEntry with the same rules. Stations 0 and 200 lie outside
    // 1..127, and 10001 is refused by kRuleDirectLockTime; the hint number tells which field
    // should hold the focus.
    const std::string stationError = CheckEntry(p->av, kRuleStations, "0").error;
    const std::string lockTimeError = CheckEntry(p->av, kRuleDirectLockTime, "10001").error;
    ASSERT_EQ(stationError, "Value not allowed. Please enter up to 15 station numbers from 1 to 127, separated by blanks.");
    for (const Case& c : {Case{"3 0 5", "0", 601, stationError}, Case{"3", "10001", 627, lockTimeError},
                          Case{"3 200", "0", 601, stationError}}) {
        const bool ok = Command<DirectPortDialog>(1, [&](DirectPortDialog& d) {
            Type(d.stationField(), c.stations);
            Type(d.lockTimeField(), c.lockTime);
            QTest::mouseClick(d.okButton(), Qt::LeftButton);
            // A failing ASSERT only leaves the lambda; Command then rejects any dialog that is
            // still open.
            ASSERT_TRUE(d.isVisible()) << c.stations << " / " << c.lockTime;
            EXPECT_EQ(d.hintBar()->currentMessage().toStdString(), c.error);
            EXPECT_EQ(ui::HintOf(d.focusWidget()), c.hint) << "the bad field has the focus";
            QTest::mouseClick(d.cancelButton(), Qt::LeftButton);
        });
        EXPECT_FALSE(ok);
    }
    EXPECT_EQ(std::memcmp(&before, &p->com1.bp, sizeof before), 0);
}

// Channel 2's dialog leaves out port 3, which channel 1 holds. OK stores the open page in pgi and
// the focused widget in ilo. The next opening shows that page with the parity box focused again.
TEST_F(DirectDialog, PageAndFocusAreRememberedInTheRecord) {
    ASSERT_TRUE(Command<DirectPortDialog>(2, [&](DirectPortDialog& d) {
        EXPECT_EQ(d.windowTitle().toStdString(), Txt(p->av.TxtList, 653));
        const std::vector<std::string> items = Items(d.portBox());
        ASSERT_EQ(items.size(), 3u) << "channel 1's port 3 left out";
        EXPECT_EQ(items[1].substr(0, 3), " 4 ");
        EXPECT_EQ(items[2].substr(0, 3), " 5 ");
        d.pages()->setCurrentIndex(1);
        d.parityBox()->setFocus();
        QTest::keyClick(d.parityBox(), Qt::Key_Return);
        EXPECT_TRUE(d.dataBox()->hasFocus() || d.lockTimeField()->hasFocus()) << "Enter moves on";
        d.parityBox()->setFocus();
        QTest::mouseClick(d.okButton(), Qt::LeftButton);
    }));
    EXPECT_EQ(p->com2.bp.pgi, 1);
    EXPECT_GT(p->com2.bp.ilo, 0);
    AwaitSwitch(2);
    Command<DirectPortDialog>(2, [&](DirectPortDialog& d) {
        EXPECT_EQ(d.pages()->currentIndex(), 1);
        EXPECT_EQ(d.focusWidget(), d.parityBox());
        d.reject();
    });
}

// Without opt[9], the data and stop boxes are disabled and the record is forced to 8 data bits and
// 1 stop bit, even when the dialog is cancelled. With opt[9], data index 2 and stop index 1 give 7
// and 2.
TEST_F(DirectDialog, LineBitsAreForcedUnlessTheOptionAllowsThem) {
    p->com1.bp.data = 7;
    p->com1.bp.stop = 2;
    Command<DirectPortDialog>(1, [&](DirectPortDialog& d) {
        EXPECT_FALSE(d.dataBox()->isEnabled());
        EXPECT_FALSE(d.stopBox()->isEnabled());
        d.reject();
    });
    EXPECT_EQ(p->com1.bp.data, 8) << "forced even on Cancel";
    EXPECT_EQ(p->com1.bp.stop, 1);

    p->einst.opt[9] = true;
    ASSERT_TRUE(Command<DirectPortDialog>(1, [&](DirectPortDialog& d) {
        EXPECT_TRUE(d.dataBox()->isEnabled());
        d.dataBox()->setCurrentIndex(2);
        d.stopBox()->setCurrentIndex(1);
        d.accept();
    }));
    EXPECT_EQ(p->com1.bp.data, 7);
    EXPECT_EQ(p->com1.bp.stop, 2);
    AwaitSwitch(1);
}

// With ap.prot 3 the command returns false without opening a dialog, so no timer is queued to act
// on one.
TEST_F(DirectDialog, NothingOpensInTheToolModes) {
    p->ap.prot = 3;
    EXPECT_FALSE(ui::EmulatorPortCommand(&main, *p, 1, Devices()));
}

using InterfaceDialog = LinkDialogTest;

// Each column's lock time follows its baud and modulation. At 1200 baud with modulation 0 the
// receivers show 4 and the sender 6; modulation 2 at 200 baud gives the sender 34. pdm rows 0, 1
// and 2 are receiver 1, sender and receiver 2. Columns 0, 1, 2, 3 and 5 hold baud, modulation,
// Hamming index, lock time and tolerance.
TEST_F(InterfaceDialog, LockTimesFollowBaudAndModulation) {
    p->ap.prot = 1;
    const bool ok = Command<InterfacePortDialog>(1, [&](InterfacePortDialog& d) {
        EXPECT_EQ(d.pages()->tabText(1).toStdString(), Txt(p->av.TxtList, 563));
        d.pages()->setCurrentIndex(1);
        using C = InterfacePortDialog;
        for (C::Column c : {C::kSender, C::kReceiver1, C::kReceiver2}) {
            d.modulationBox(c)->setCurrentIndex(0);
            Type(d.baudField(c), "1200");
        }
        EXPECT_EQ(d.lockTimeField(C::kReceiver1)->text(), "4");
        EXPECT_EQ(d.lockTimeField(C::kReceiver2)->text(), "4");
        EXPECT_EQ(d.lockTimeField(C::kSender)->text(), "6");
        d.modulationBox(C::kSender)->setCurrentIndex(2);
        Type(d.baudField(C::kSender), "200");
        EXPECT_EQ(d.lockTimeField(C::kSender)->text(), "34");
        EXPECT_EQ(d.toleranceField(C::kSender), nullptr) << "the sender has no tolerance";
        d.hammingBox(C::kReceiver2)->setCurrentIndex(2);
        Type(d.toleranceField(C::kReceiver1), "51");
        QTest::mouseClick(d.okButton(), Qt::LeftButton);
        ASSERT_TRUE(d.isVisible()) << "tolerance 0..50";
        Type(d.toleranceField(C::kReceiver1), "50");
        // Focus is left on receiver 2's baud field so that pdmilo records it, while pdmpgi records
        // the open page 1.
        d.baudField(C::kReceiver2)->setFocus();
        QTest::mouseClick(d.okButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(ok);
    const T_BetriebsPar& bp = p->com1.bp;
    EXPECT_EQ(bp.pdm[0][0], 1200);  // receiver 1
    EXPECT_EQ(bp.pdm[0][3], 4);
    EXPECT_EQ(bp.pdm[0][5], 50);
    EXPECT_EQ(bp.pdm[1][0], 200);  // sender
    EXPECT_EQ(bp.pdm[1][1], 2);
    EXPECT_EQ(bp.pdm[1][3], 34);
    EXPECT_EQ(bp.pdm[2][2], 2);  // receiver 2: Hd 6
    EXPECT_EQ(bp.pdmpgi, 1);
    EXPECT_GT(bp.pdmilo, 0);
    EXPECT_EQ(bp.pgi, 0) << "the direct-mode dialog's fields stay";
    AwaitSwitch(1);
}

// With prot 0 and vka 1 the first page holds the station list and the port. Station 0 is refused,
// and port index 0, "no port", is stored as cnr 0.
TEST_F(InterfaceDialog, StationsAndPortOnTheFirstPage) {
    p->ap.prot = 0;
    p->ap.vka = 1;  // polling: several stations, cycle in ms
    const bool ok = Command<InterfacePortDialog>(1, [&](InterfacePortDialog& d) {
        EXPECT_EQ(d.pages()->tabText(0).toStdString(), Txt(p->av.TxtList, 562));
        Type(d.stationField(), "3 0 5");
        QTest::mouseClick(d.okButton(), Qt::LeftButton);
        ASSERT_TRUE(d.isVisible());
        Type(d.stationField(), "3 5");
        d.portBox()->setCurrentIndex(0);
        QTest::mouseClick(d.okButton(), Qt::LeftButton);
    });
    ASSERT_TRUE(ok);
    EXPECT_EQ(p->com1.bp.cnr, 0);
    EXPECT_EQ(p->com1.bp.st.anz, 2);
    AwaitSwitch(1);
}

}  // namespace
}  // namespace vt8::test
