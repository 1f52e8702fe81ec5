/*
 * Builds the frame that every dialog shares: the body layout sits above a HintBar. An event filter
 * on every focusable control shows hints, remembers the focused control's index, checks entry
 * fields when the user leaves them and turns Enter into Tab. Checks are kept in two parallel
 * lists, checked_ fields and checkers_, matched by position. A refusal is stored as a dynamic
 * property on the field, so the status bar can show it again each time the field takes the focus.
 * On its first show the dialog is placed beside or centred on the main window, and the remembered
 * focus is given back.
 */
#include "ui/common/form_dialog.h"

#include <QAbstractButton>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPalette>
#include <QPointer>
#include <QScreen>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "ui/common/catalogue_controls.h"
#include "ui/common/qt_text.h"

namespace vt8::ui {

namespace {

// The refusal text lives on the field itself; the invalid flag lets MarkInvalid repaint only when
// the state changes.
constexpr const char* kErrorProperty = "vt8error";
constexpr const char* kInvalidProperty = "vt8invalid";
constexpr int kHintLines = 2;

QString ErrorOf(const QWidget* w) { return w->property(kErrorProperty).toString(); }

// The user leaves a field: by Tab, Enter, a click or a shortcut. The focus
// going to another window, to a popup, or moved by the program is no leaving.
bool UserLeaves(Qt::FocusReason r) {
    // OtherFocusReason is left out on purpose: refuseEntry moves the focus with it, so taking a
    // refused field back never starts another check.
    return r == Qt::TabFocusReason || r == Qt::BacktabFocusReason || r == Qt::MouseFocusReason ||
           r == Qt::ShortcutFocusReason;
}

}  // namespace

HintBar::HintBar(QWidget* parent) : QLabel(parent) {
    setObjectName(QStringLiteral("hintBar"));
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setContentsMargins(6, 3, 6, 3);
    setFrameShape(QFrame::StyledPanel);
    // An Ignored horizontal policy lets long hints wrap instead of widening the dialog.
    setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Minimum);
    fitText();
}

void HintBar::showMessage(const QString& text) {
    setText(text);
    fitText();
}

void HintBar::resizeEvent(QResizeEvent* event) {
    QLabel::resizeEvent(event);
    fitText();
}

void HintBar::fitText() {
    // Two lines kept free, so that the dialog does not jump as hints change;
    // a longer text makes room for all its lines.
    const int twoLines = fontMetrics().lineSpacing() * kHintLines + contentsMargins().top() +
                         contentsMargins().bottom() + 2 * frameWidth();
    // Before it is laid out the bar's width says nothing: its resize comes back here.
    const int needed = isVisible() ? std::max(twoLines, heightForWidth(width())) : twoLines;
    // Setting the height only when it differs avoids a new layout pass on every hint.
    if (minimumHeight() != needed) setMinimumHeight(needed);
}

FormDialog::FormDialog(QWidget* mainWindow, const TextList& texts)
    : QDialog(mainWindow), mainWindow_(mainWindow), texts_(texts) {
    // Zero outer margins let the hint bar reach the dialog's edges.
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    auto* inner = new QWidget(this);
    body_ = new QVBoxLayout(inner);
    outer->addWidget(inner, 1);
    hintBar_ = new HintBar(this);
    outer->addWidget(hintBar_);
}

QList<QWidget*> FormDialog::focusable() const {
    // In tab order: the focus chain of the dialog's own controls.
    QList<QWidget*> list;
    // Walks the focus chain from the dialog until it comes back round to the dialog.
    for (QWidget* w = nextInFocusChain(); w && w != this; w = w->nextInFocusChain()) {
        // Widgets of other windows in the chain, such as popups, are skipped.
        if (w->window() != this || w->focusPolicy() == Qt::NoFocus) continue;
        if (w == hintBar_ || hintBar_->isAncestorOf(w)) continue;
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
    // Kept so that showEvent can apply it again once the controls are visible. Indexes start at 1:
    // index 3 means list[2].
    pendingFocus_ = index;
    const QList<QWidget*> list = focusable();
    if (index <= 0 || index > list.size()) return;
    QWidget* w = list[index - 1];
    if (w->isEnabled() && w->isVisibleTo(this)) w->setFocus(Qt::OtherFocusReason);
}

void FormDialog::setPlacement(Placement how, int drop, QWidget* by) {
    placement_ = how;
    drop_ = drop;
    placeBy_ = by;
}

void FormDialog::checkEntry(QLineEdit* e, EntryChecker check) {
    // Position i in checked_ matches checkers_[i]; for a field added twice, indexOf finds its
    // first checker.
    checked_.push_back(e);
    checkers_.push_back(std::move(check));
}

void FormDialog::checkEntry(QLineEdit* e, const FieldRule& rule, const T_AllgVar& av) {
    e->setObjectName(Q(std::string(rule.name)));
    if (rule.chars > 0) e->setMaxLength(rule.chars);
    // The lambda holds av and rule by reference, so both must outlive this dialog.
    checkEntry(e, [&av, &rule](const std::string& text) { return CheckEntry(av, rule, text); });
}

bool FormDialog::checkNow(QLineEdit* e, bool showRefusal) {
    // A field without a check always counts as taken.
    const auto i = checked_.indexOf(e);
    if (i < 0) return true;
    const EntryCheck c = checkers_[static_cast<size_t>(i)](S(e->text()));
    if (c.ok) {
        clearRefusal(e);
        return true;
    }
    if (showRefusal) {
        refuseEntry(e, Q(c.error));
    } else {
        // Silent mark: the error is stored and the field tinted, but the focus stays where it is.
        e->setProperty(kErrorProperty, Q(c.error));
        MarkInvalid(e, true);
    }
    return false;
}

bool FormDialog::entriesValid(const std::function<bool(const QWidget*)>& skip) {
    QLineEdit* first = nullptr;
    for (QWidget* w : focusable()) {
        auto* e = qobject_cast<QLineEdit*>(w);
        // Every remaining field is checked, so all wrong ones turn red, but only the first in tab
        // order takes the focus.
        if (!e || !checked_.contains(e) || !e->isEnabled() || e->isHidden() || (skip && skip(e))) continue;
        if (!checkNow(e, false) && !first) first = e;
    }
    if (first) refuseEntry(first, ErrorOf(first));
    return first == nullptr;
}

void FormDialog::refuseEntry(QWidget* w, const QString& error) {
    w->setProperty(kErrorProperty, error);
    MarkInvalid(w, !error.isEmpty());
    if (error.isEmpty()) return;
    // Switches every tab widget on the way up to the page holding the field, so nested tabs all
    // show it.
    for (QWidget* up = w->parentWidget(); up && up != this; up = up->parentWidget())
        if (auto* tabs = qobject_cast<QTabWidget*>(up))
            for (int i = 0; i < tabs->count(); ++i)
                if (tabs->widget(i)->isAncestorOf(w)) tabs->setCurrentIndex(i);
    w->setFocus(Qt::OtherFocusReason);
    if (auto* e = qobject_cast<QLineEdit*>(w)) e->selectAll();
    // Shown now and again whenever the field takes the focus, which with a
    // window system may come only after this call.
    hintBar_->showMessage(error);
}

void FormDialog::showHint(QWidget* w) {
    const QString error = ErrorOf(w);
    if (!error.isEmpty()) {
        hintBar_->showMessage(error);
        return;
    }
    const int hint = HintOf(w);
    // Without an error or a hint, the bar is cleared.
    hintBar_->showMessage(hint > 0 ? QTxt(texts_, hint) : QString());
}

bool FormDialog::eventFilter(QObject* watched, QEvent* event) {
    auto* w = qobject_cast<QWidget*>(watched);
    if (w && event->type() == QEvent::FocusIn) {
        showHint(w);
        // Buttons are not remembered: the focus returns to the last field.
        if (!qobject_cast<QAbstractButton*>(w) || w->inherits("QCheckBox") || w->inherits("QRadioButton")) {
            const int i = static_cast<int>(focusable().indexOf(w));
            if (i >= 0) focusIndex_ = i + 1;
        }
    } else if (w && event->type() == QEvent::FocusOut) {
        auto* e = qobject_cast<QLineEdit*>(w);
        // Checked only when the user moves away; a focus loss caused by another window or by the
        // program does not trigger a check.
        if (e && checked_.contains(e) && UserLeaves(static_cast<QFocusEvent*>(event)->reason()) &&
            !checkNow(e, false)) {
            // The field keeps the focus: taken back once the focus has moved on.
            QPointer<QLineEdit> field(e);
            // Deferred with a zero timer so that the focus move in progress finishes first. The
            // QPointer drops a field deleted meanwhile, and a field whose error has been cleared
            // meanwhile is left alone.
            QTimer::singleShot(0, this, [this, field] {
                if (field && isVisible() && !ErrorOf(field).isEmpty()) refuseEntry(field, ErrorOf(field));
            });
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
    // Placement happens on the first show only; later shows keep wherever the user moved the
    // dialog.
    if (placed_) return;
    placed_ = true;
    const QWidget* by = placeBy_ ? placeBy_ : mainWindow_;
    if (by) {
        adjustSize();
        const QRect main = by->frameGeometry();
        const int w = frameGeometry().width();
        // Centred example: with the main window's left at 100 and width 800 and a dialog 300 wide,
        // the left is 100 + 250 = 350.
        const int left = placement_ == Placement::Centred ? main.left() + (main.width() - w) / 2 : DialogLeft(by, w);
        move(left, main.top() + drop_);
    }
    restoreFocus(pendingFocus_);
}

int DialogLeft(const QWidget* mainWindow, int w) {
    const QRect frame = mainWindow->frameGeometry();
    const QScreen* screen = mainWindow->screen() ? mainWindow->screen() : QGuiApplication::primaryScreen();
    // Without any screen, screenRight is chosen so that the minimum below falls on the main
    // window's right edge.
    const int screenRight = screen ? screen->availableGeometry().right() + 1 : frame.right() + 1 + w;
    // For example, a frame at left 1000 with width 800 gives 1800; with a screen right of 1920 and
    // w = 300 the limit is 1620, and 1620 is used.
    return std::min(frame.left() + frame.width(), screenRight - w);
}

void MarkInvalid(QWidget* w, bool invalid) {
    if (w->property(kInvalidProperty).toBool() == invalid) return;
    w->setProperty(kInvalidProperty, invalid);
    if (!invalid) {
        // A default-constructed palette lets the widget follow its parent's palette again.
        w->setPalette(QPalette());
        return;
    }
    QPalette pal = w->palette();
    const QColor base = pal.color(QPalette::Base);
    // A base lightness above 128 means a light palette and gets a pale red; a darker base gets a
    // dark red.
    const QColor tint = base.lightness() > 128 ? QColor(255, 190, 190) : QColor(120, 40, 40);
    pal.setColor(QPalette::Base, tint);
    w->setPalette(pal);
}

}  // namespace vt8::ui
