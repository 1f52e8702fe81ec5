/*
 * Drives the link-test window through LinkTestCommand and checks its title, hint, option list and
 * placement beside the main window. A window stays bound to the channel it was first opened for: a
 * later command for the other channel brings up the same window. Each checked option sets the
 * matching entry of that channel's se.lt, and both the exit button and close() clear every entry.
 */
#include <QListWidget>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>

#include "link_fixture.h"
#include "ui/link/link_test_window.h"

namespace vt8::test {
namespace {

using LinkTestWindowTest = LinkDialogTest;

// Returns the first LinkTestWindow child of main that is not closing, so a window still being torn
// down after Exit is not counted; returns null when there is none.
ui::LinkTestWindow* TheWindow(QWidget& main) {
    for (auto* w : main.findChildren<ui::LinkTestWindow*>())
        if (!w->isClosing()) return w;
    return nullptr;
}

TEST_F(LinkTestWindowTest, StaysBoundToItsFirstChannelAndClosingClearsTheOptions) {
    ui::LinkTestCommand(&main, *p, 1);
    ui::LinkTestWindow* w = TheWindow(main);
    ASSERT_NE(w, nullptr);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(w->windowTitle().toStdString(), Txt(p->av.TxtList, 1295) + "1");
    EXPECT_TRUE(w->windowFlags() & Qt::WindowStaysOnTopHint);
    EXPECT_EQ(w->hintBar()->currentMessage().toStdString(), Txt(p->av.TxtList, 502));
    ASSERT_EQ(w->options()->count(), TextInt(p->av.TxtList, 1296, -1));
    EXPECT_EQ(w->options()->item(8)->text().toStdString(), Txt(p->av.TxtList, 1305));
    EXPECT_EQ(w->options()->currentRow(), 0);
    // The window's frame top is expected 32 below the main window's, and its right edge 10 short
    // of the main window's right edge.
    EXPECT_EQ(w->frameGeometry().top(), main.frameGeometry().top() + 32);
    EXPECT_EQ(w->frameGeometry().right() + 1, main.frameGeometry().right() + 1 - 10);

    w->options()->item(1)->setCheckState(Qt::Checked);
    EXPECT_TRUE(p->com1.se.lt[1]);
    ui::LinkTestCommand(&main, *p, 2);  // "LinkTest ES2" shows the same window
    EXPECT_EQ(TheWindow(main), w);
    EXPECT_EQ(&w->channel(), &p->com1);
    w->options()->item(8)->setCheckState(Qt::Checked);
    w->options()->item(1)->setCheckState(Qt::Unchecked);
    EXPECT_TRUE(p->com1.se.lt[8]);
    EXPECT_FALSE(p->com1.se.lt[1]);
    for (bool on : p->com2.se.lt) EXPECT_FALSE(on);

    QTest::mouseClick(w->exitButton(), Qt::LeftButton);
    for (bool on : p->com1.se.lt) EXPECT_FALSE(on);
    EXPECT_EQ(TheWindow(main), nullptr);

    ui::LinkTestCommand(&main, *p, 2);  // a new window, now for channel 2
    ui::LinkTestWindow* second = TheWindow(main);
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(&second->channel(), &p->com2);
    second->options()->item(3)->setCheckState(Qt::Checked);
    EXPECT_TRUE(p->com2.se.lt[3]);
    second->close();
    EXPECT_FALSE(p->com2.se.lt[3]) << "the window's close clears as well";
}

}  // namespace
}  // namespace vt8::test
