/*
 * Puts catalogue texts onto Qt controls. On each control it stores, as a dynamic property, the
 * catalogue number of its hint, which HintOf reads back when the dialog's status bar needs it.
 */
#include "ui/common/catalogue_controls.h"

#include <QAbstractButton>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

#include "ui/common/form_dialog.h"
#include "ui/common/qt_text.h"

namespace vt8::ui {

namespace {
constexpr const char* kHintProperty = "vt8hint";
constexpr int kEntryMargin = 5;
}  // namespace

void SetHint(QWidget* w, int textNumber) { w->setProperty(kHintProperty, textNumber); }

int HintOf(const QWidget* w) {
    const QVariant v = w->property(kHintProperty);
    // A control that never got the property gives 0, which means no hint.
    return v.isValid() ? v.toInt() : 0;
}

void SetButtonText(QAbstractButton* b, const TextList& t, int n) {
    b->setText(QTxt(t, n));
    SetHint(b, kGeneralHint);
}

void SetLabelText(QLabel* l, const TextList& t, int n) { l->setText(QTxt(t, n)); }

bool FillComboBox(QComboBox* c, QLabel* label, const TextList& t, int n) {
    c->clear();
    if (label) {
        label->setText(QTxt(t, n));
        label->setBuddy(c);
    }
    SetHint(c, kGeneralHint);
    // For example, with n = 100, text 101 holds the count "3" and the items are texts 102 to 104.
    // A text that is no number gives -1, and the function returns false after the label and hint
    // are already set.
    const int count = TextInt(t, n + 1, -1);
    if (count < 0) return false;
    for (int i = 0; i < count; ++i) c->addItem(QTxt(t, n + 2 + i));
    if (count > 0) c->setCurrentIndex(0);
    return true;
}

void SetEntryLabel(QLabel* label, QLineEdit* e, const TextList& t, int n) {
    if (label) {
        label->setText(QTxt(t, n));
        label->setBuddy(e);
    }
    e->setTextMargins(kEntryMargin, 0, 0, 0);
    // The field's hint is text n + 1, the one that follows its label.
    SetHint(e, n + 1);
}

void FillCheckList(QListWidget* l, const TextList& t, int n) {
    l->clear();
    // Each comma-separated part becomes one checkable row, starting unchecked.
    for (const std::string& item : CommaText(Txt(t, n))) {
        auto* it = new QListWidgetItem(Q(item), l);
        it->setFlags(it->flags() | Qt::ItemIsUserCheckable);
        it->setCheckState(Qt::Unchecked);
    }
    SetHint(l, kGeneralHint);
}

void SetStatusText(HintBar* s, const TextList& t, int n) { s->showMessage(QTxt(t, n)); }

}  // namespace vt8::ui
