/*
 * Tests the colour dialog, its helper functions and the colours command against the catalogue in
 * the fixture's program object `p`. The fixture records the code of each ViewRebuild message sent
 * to the host, so a test can check which rebuilds a command asked for. A dialog works on a block
 * passed by reference: the block changes as soon as a combo changes, so the sample can follow, but
 * the command copies it into the program's settings only on OK. The last test draws the dialog in
 * both languages and both palettes for screenshots.
 */
#include <QComboBox>
#include <QMainWindow>
#include <QPushButton>
#include <QStyleFactory>

#include "core/foundation/settings_file.h"
#include "ui/display/colour_dialog.h"
#include "ui/display/table_colour.h"
#include "ui/general/modal_helper.h"
#include "ui/general/range_field.h"
#include "ui/ui_fixture.h"

namespace vt8::test {
namespace {

class ColourDialogTest : public UiTest {
protected:
    void SetUp() override {
        UiTest::SetUp();
        // Only ViewRebuild codes are kept; every other host message is dropped.
        host.onMessage = [this](HostMessage m, intptr_t code, intptr_t) {
            if (m == HostMessage::ViewRebuild) rebuilds.push_back(static_cast<int>(code));
        };
    }
    // Pending events run first, so any message delivered through the event loop is recorded before
    // the vector is returned.
    std::vector<int> Rebuilds() {
        QApplication::processEvents();
        return rebuilds;
    }
    QMainWindow main;
    std::vector<int> rebuilds;
};

// Catalogue entry 1082 holds the size list. Per the test name, a size's item is its place in that
// text divided by six, which gives 8 → 0, 9 → 1, 12 → 4 and 16 → 8.
TEST_F(ColourDialogTest, FontSizeItemIsThePlaceInTheListDividedBySix) {
    const std::string sizes = Txt(p->av.TxtList, 1082);
    EXPECT_EQ(ui::FontSizeItem(sizes, 8), 0);
    EXPECT_EQ(ui::FontSizeItem(sizes, 9), 1);
    EXPECT_EQ(ui::FontSizeItem(sizes, 12), 4);
    EXPECT_EQ(ui::FontSizeItem(sizes, 16), 8);
    EXPECT_EQ(ui::FontSizeItem(sizes, 77), 0) << "a size not listed selects the first";
}

// Foreground 0 and background 25 have no item in the combo, so both show no selection (-1). Each
// combo has 19 items and the item index is the stored colour minus one: foreground 16 shows as
// index 15, and choosing index 15 stores 16.
TEST_F(ColourDialogTest, TheDialogShowsTheBlockAndStoresItOnOk) {
    T_FarbBlock block = p->einst.farb;
    block.groesse = 12;
    block.leerzl = 50;
    block.fi[0].fg = 0;   // not offered: nothing selected
    block.fi[1].hg = 25;  // from a damaged file
    ui::ColourDialog d(&main, *p, block);
    d.show();
    QApplication::processEvents();
    EXPECT_EQ(d.windowTitle().toStdString(), Txt(p->av.TxtList, 1080));
    EXPECT_EQ(d.fontSize()->currentText(), "12");
    EXPECT_EQ(d.gap()->text(), "50");
    EXPECT_EQ(d.foreground(0)->currentIndex(), -1);
    EXPECT_EQ(d.background(1)->currentIndex(), -1);
    EXPECT_EQ(d.foreground(0)->count(), 19);
    // Item 1's text is a space followed by catalogue entry 1096.
    EXPECT_EQ(d.foreground(0)->itemText(1).toStdString(), " " + Txt(p->av.TxtList, 1096));
    EXPECT_EQ(d.foreground(4)->currentIndex(), 15) << "headings: window text, index 16";

    d.background(2)->setCurrentIndex(15);  // index 16 as background
    EXPECT_EQ(block.fi[2].hg, 16) << "taken at once for the sample";
    d.fontSize()->setCurrentIndex(0);
    // 70000 is outside the gap's allowed range, so OK must leave the dialog open; 0 is then
    // accepted.
    d.gap()->setText("70000");
    d.okButton()->click();
    EXPECT_TRUE(d.isVisible()) << "the gap is out of range";
    d.gap()->setText("0");
    d.okButton()->click();
    EXPECT_EQ(d.result(), QDialog::Accepted);
    EXPECT_EQ(block.groesse, 8);
    EXPECT_EQ(block.leerzl, 0);
    // Size item 0 stores 8. A combo with no selection writes 0 back, and fi[2].fg, which was never
    // touched, keeps the program's value.
    EXPECT_EQ(block.fi[0].fg, 0) << "no item selected stores 0 again";
    EXPECT_EQ(block.fi[2].hg, 16);
    EXPECT_EQ(block.fi[2].fg, p->einst.farb.fi[2].fg);
}

// With the light Fusion palette, items 0, 15, 17 and 18 get white text and the others tested get
// black. Items 14 and 15 follow the palette, so under a dark palette 15 turns black and 14 white.
TEST_F(ColourDialogTest, ItemTextIsWhiteOnDarkItemsAndTheSampleUsesItsPair) {
    QPalette light = QStyleFactory::create("Fusion")->standardPalette();
    for (int item : {0, 15, 17, 18}) EXPECT_EQ(ui::ColourItemTextColour(item, light), QColor(Qt::white)) << item;
    for (int item : {1, 4, 7, 9, 14, 16}) EXPECT_EQ(ui::ColourItemTextColour(item, light), QColor(Qt::black)) << item;
    // A dark theme keeps the desktop colours readable.
    const QPalette dark = DarkPalette();
    EXPECT_EQ(ui::ColourItemTextColour(15, dark), QColor(Qt::black)) << "light window text";
    EXPECT_EQ(ui::ColourItemTextColour(14, dark), QColor(Qt::white)) << "dark window background";
    T_FarbIndex pair{};
    pair.fg = 2;
    pair.hg = 16;
    // A pair's foreground 2 maps to pure blue; background 16 takes the palette's Text colour.
    EXPECT_EQ(ui::PairForeground(pair, dark), QColor(0, 0, 255));
    EXPECT_EQ(ui::PairBackground(pair, dark), dark.color(QPalette::Text));
}

// WhenShown is set up before the command runs, so the hand acts on the modal dialog the command
// opens. Cancel makes ColoursCommand return false and leaves the block alone. OK returns true and
// stores background 16 and size 11, which is item 3.
TEST_F(ColourDialogTest, TheCommandStoresTheBlockOnlyOnOk) {
    const T_FarbBlock before = p->einst.farb;
    WhenShown<ui::ColourDialog>([](ui::ColourDialog* d) {
        d->background(0)->setCurrentIndex(15);
        d->cancelButton()->click();
    });
    EXPECT_FALSE(ui::ColoursCommand(&main, *p));
    EXPECT_EQ(p->einst.farb.fi[0].hg, before.fi[0].hg);

    WhenShown<ui::ColourDialog>([](ui::ColourDialog* d) {
        d->background(0)->setCurrentIndex(15);
        d->fontSize()->setCurrentIndex(3);
        d->okButton()->click();
    });
    EXPECT_TRUE(ui::ColoursCommand(&main, *p));
    EXPECT_EQ(p->einst.farb.fi[0].hg, 16);
    EXPECT_EQ(p->einst.farb.groesse, 11);
    // Each run asks for one rebuild with code 0, cancelled or not, so two runs give two entries.
    EXPECT_EQ(Rebuilds(), (std::vector<int>{0, 0}));
}

TEST_F(ColourDialogTest, Screenshots) {
    // Language 0 names the files "ger" and language 1 "usa"; InBothPalettes passes each palette's
    // file suffix.
    for (int language : {0, 1}) {
        UseLanguage(language);
        const std::string lang = language == 0 ? "ger" : "usa";
        InBothPalettes([&](const std::string& suffix) {
            T_FarbBlock block = p->einst.farb;
            ui::ColourDialog d(nullptr, *p, block);
            d.show();
            QApplication::processEvents();
            Screenshot(&d, "colours-" + lang + suffix);
        });
    }
}

}  // namespace
}  // namespace vt8::test
