#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QVBoxLayout>

#include "ui/ui_fixture.h"
#include "ui/common/catalogue_controls.h"
#include "ui/common/form_dialog.h"

namespace vt8::test {
namespace {

using UiForm = UiTest;

TEST_F(UiForm, ComboTakesLabelCountAndItemsFromTheCatalogue) {
    QComboBox combo;
    QLabel label;
    const int n = 891;  // parity: label, count, items
    ASSERT_TRUE(ui::FillComboBox(&combo, &label, p->av.TxtList, n));
    EXPECT_EQ(label.text().toStdString(), Txt(p->av.TxtList, n));
    ASSERT_EQ(combo.count(), TextInt(p->av.TxtList, n + 1, -1));
    EXPECT_EQ(combo.itemText(0).toStdString(), Txt(p->av.TxtList, n + 2));
    EXPECT_EQ(combo.currentIndex(), 0);
}

TEST_F(UiForm, HintFollowsFocusAndEnterMovesOn) {
    ui::FormDialog d(nullptr, p->av.TxtList);
    auto* label = new QLabel;
    auto* first = new QLineEdit;
    auto* second = new QLineEdit;
    auto* ok = new QPushButton;
    d.body()->addWidget(label);
    d.body()->addWidget(first);
    d.body()->addWidget(second);
    d.body()->addWidget(ok);
    ui::SetEntryLabel(label, first, p->av.TxtList, 1086);
    ui::SetButtonText(ok, p->av.TxtList, 676);
    d.watchControls();
    d.show();
    QApplication::setActiveWindow(&d);
    first->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(d.hintBar()->currentMessage().toStdString(), Txt(p->av.TxtList, 1087));
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_TRUE(second->hasFocus());
    EXPECT_EQ(d.focusIndex(), 2);
    ok->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(d.hintBar()->currentMessage().toStdString(), Txt(p->av.TxtList, 502));
    EXPECT_EQ(d.focusIndex(), 2);  // a button is not remembered
}

}  // namespace
}  // namespace vt8::test
