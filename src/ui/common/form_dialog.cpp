#include "ui/common/form_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QScreen>
#include <QStatusBar>
#include <QVBoxLayout>

#include "ui/common/catalogue_controls.h"
#include "ui/common/qt_text.h"

namespace vt8::ui {

FormDialog::FormDialog(QWidget* mainWindow, const TextList& texts)
    : QDialog(mainWindow), mainWindow_(mainWindow), texts_(texts) {
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* inner = new QWidget(this);
    body_ = new QVBoxLayout(inner);
    outer->addWidget(inner, 1);
    hintBar_ = new QStatusBar(this);
    hintBar_->setSizeGripEnabled(false);
    outer->addWidget(hintBar_);
}

QList<QWidget*> FormDialog::focusable() const {
    QList<QWidget*> list;
    for (QWidget* w : findChildren<QWidget*>()) {
        if (w->focusPolicy() == Qt::NoFocus || w == hintBar_ || hintBar_->isAncestorOf(w)) continue;
        // Inner parts of a compound control (a spin box's line edit) count with their control.
        if (w->focusProxy()) continue;
        list.push_back(w);
    }
    return list;
}

void FormDialog::watchControls() {
    for (QWidget* w : focusable()) w->installEventFilter(this);
}

void FormDialog::restoreFocus(int index) {
    pendingFocus_ = index;
    const QList<QWidget*> list = focusable();
    if (index <= 0 || index > list.size()) return;
    QWidget* w = list[index - 1];
    if (w->isEnabled() && w->isVisibleTo(this)) w->setFocus(Qt::OtherFocusReason);
}

bool FormDialog::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (w && event->type() == QEvent::FocusIn) {
        const int hint = HintOf(w);
        hintBar_->showMessage(hint > 0 ? QTxt(texts_, hint) : QString());
        // Buttons are not remembered: the focus returns to the last field.
        if (!qobject_cast<QAbstractButton*>(w) || w->inherits("QCheckBox") || w->inherits("QRadioButton")) {
            const int i = static_cast<int>(focusable().indexOf(w));
            if (i >= 0) focusIndex_ = i + 1;
        }
    } else if (w && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        // A button takes Enter as a press; elsewhere Enter moves on like Tab.
        if (enter && k->modifiers() == Qt::NoModifier && !qobject_cast<QAbstractButton*>(w) &&
            !w->inherits("QPlainTextEdit") && !w->inherits("QTextEdit")) {
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FormDialog::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (placed_) return;
    placed_ = true;
    if (mainWindow_) {
        adjustSize();
        move(DialogLeft(mainWindow_, frameGeometry().width()), mainWindow_->frameGeometry().top());
    }
    restoreFocus(pendingFocus_);
}

int DialogLeft(const QWidget* mainWindow, int w) {
    const QRect frame = mainWindow->frameGeometry();
    const QScreen* screen = mainWindow->screen() ? mainWindow->screen() : QGuiApplication::primaryScreen();
    const int screenRight = screen ? screen->availableGeometry().right() + 1 : frame.right() + 1 + w;
    return std::min(frame.left() + frame.width(), screenRight - w);
}

}  // namespace vt8::ui
