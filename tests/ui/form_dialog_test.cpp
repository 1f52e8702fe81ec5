/*
 * Tests the shared form dialog support. The cases cover filling a combo and its label from
 * catalogue entries, a hint bar that follows the focus, Return moving to the next control, entry
 * rules that hold the focus on a bad value, and a long hint that wraps. Each test adds its widgets
 * to the dialog's body and sets labels and rules first. It calls watchControls only after that and
 * before the dialog is shown, then drives the dialog with QTest keys and mouse clicks.
 */
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include "ui/ui_fixture.h"
#include "ui/common/catalogue_controls.h"
#include "ui/common/form_dialog.h"

namespace vt8::test {
namespace {

using UiForm = UiTest;

// The catalogue entry n is the label, n + 1 is the item count and n + 2 onward are the items; the
// first item starts selected.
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
    // Entry 1086 becomes the label of the first edit, and the hint shown while that edit has focus
    // is the next entry, 1087.
    ui::SetEntryLabel(label, first, p->av.TxtList, 1086);
    ui::SetButtonText(ok, p->av.TxtList, 676);
    d.watchControls();
    d.show();
    QApplication::setActiveWindow(&d);
    first->setFocus();
    QApplication::processEvents();
    EXPECT_EQ(d.hintBar()->currentMessage().toStdString(), Txt(p->av.TxtList, 1087));
    // Return moves the focus on to the second edit rather than acting on a button, and focusIndex
    // then reports 2.
    QTest::keyClick(first, Qt::Key_Return);
    EXPECT_TRUE(second->hasFocus());
    EXPECT_EQ(d.focusIndex(), 2);
    ok->setFocus();
    QApplication::processEvents();
    // With the button focused, the hint bar shows catalogue entry 502.
    EXPECT_EQ(d.hintBar()->currentMessage().toStdString(), Txt(p->av.TxtList, 502));
    EXPECT_EQ(d.focusIndex(), 2);  // a button is not remembered
}

TEST_F(UiForm, LeavingABadEntryKeepsTheFocusAndSaysWhyUntilItIsMended) {
    // The rule sets the object name and allows at most two characters. "12" therefore fits the
    // length but fails the 0 to 9 range, while "7" passes.
    static constexpr FieldRule kDigit{"sfDigit", EntryKind::Integer, 0, 9, 2};
    ui::FormDialog d(nullptr, p->av.TxtList);
    auto* checked = new QLineEdit;
    auto* other = new QLineEdit;
    auto* cancel = new QPushButton;
    d.body()->addWidget(checked);
    d.body()->addWidget(other);
    d.body()->addWidget(cancel);
    // checkEntry applies the rule's name and maximum length to the edit at once, as the two checks
    // below show.
    d.checkEntry(checked, kDigit, p->av);
    QObject::connect(cancel, &QPushButton::clicked, &d, &QDialog::reject);
    d.watchControls();
    EXPECT_EQ(checked->objectName(), "sfDigit");
    EXPECT_EQ(checked->maxLength(), 2);
    d.show();
    QApplication::setActiveWindow(&d);
    checked->setFocus();
    QTest::keyClicks(checked, "12");
    const std::string error = CheckEntry(p->av, kDigit, "12").error;
    // Unary + turns each capture-less lambda into a plain function pointer, so all three share one
    // type in the list. Tab, Return and a click on the other edit must each be refused: the focus
    // stays, the hint shows the rule's error and the vt8invalid flag is set.
    for (auto leave : {+[](QWidget* w, QWidget*) { QTest::keyClick(w, Qt::Key_Tab); },
                       +[](QWidget* w, QWidget*) { QTest::keyClick(w, Qt::Key_Return); },
                       +[](QWidget*, QWidget* to) { QTest::mouseClick(to, Qt::LeftButton); }}) {
        leave(checked, other);
        QApplication::processEvents();
        EXPECT_TRUE(checked->hasFocus());
        EXPECT_EQ(d.hintBar()->currentMessage().toStdString(), error);
        EXPECT_TRUE(checked->property("vt8invalid").toBool());
    }
    EXPECT_FALSE(d.entriesValid());
    EXPECT_TRUE(checked->hasFocus());

    // Cancel is never held up by a bad entry.
    QTest::mouseClick(cancel, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_FALSE(d.isVisible());

    // Reopened with a valid digit, Tab now leaves the field, the flag clears and entriesValid
    // turns true.
    d.show();
    QApplication::setActiveWindow(&d);
    checked->setFocus();
    checked->setText("7");
    QTest::keyClick(checked, Qt::Key_Tab);
    QApplication::processEvents();
    EXPECT_TRUE(other->hasFocus());
    EXPECT_FALSE(checked->property("vt8invalid").toBool());
    EXPECT_TRUE(d.entriesValid());
}

// At a fixed width of 220, the long catalogue hint is wider than the bar. The bar must wrap it and
// be tall enough for every line. activate() applies the layout before anything is measured.
TEST_F(UiForm, ALongHintWrapsInsteadOfBeingCut) {
    ui::FormDialog d(nullptr, p->av.TxtList);
    d.body()->addWidget(new QLineEdit);
    d.setFixedWidth(220);
    d.show();
    const QString text = QString::fromStdString(Txt(p->av.TxtList, 601));  // the station hint, a long one
    d.hintBar()->showMessage(text);
    d.layout()->activate();
    QApplication::processEvents();
    ui::HintBar* bar = d.hintBar();
    // This first check confirms the text really needs more than one line; otherwise the wrap
    // checks would prove nothing.
    ASSERT_GT(bar->fontMetrics().horizontalAdvance(text), bar->contentsRect().width()) << "longer than one line";
    EXPECT_TRUE(bar->wordWrap());
    EXPECT_GE(bar->height(), bar->heightForWidth(bar->width())) << "every line shown";
}

}  // namespace
}  // namespace vt8::test
