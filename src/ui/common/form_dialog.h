#pragma once
// What every dialog of the program shares: a one-panel status bar at the
// bottom that shows the hint of the control with the focus, Enter moving on
// to the next control as Tab does, the focus remembered and given back next
// time, its place beside the main window, and entry fields checked by the
// engine's rules: a refused entry turns the field red, says why in the
// status bar and keeps the focus.
#include <QDialog>
#include <QLabel>
#include <functional>
#include <string>
#include <vector>

#include "core/foundation/catalogue.h"
#include "core/foundation/field_rules.h"

class QLineEdit;
class QVBoxLayout;

namespace vt8::ui {

// The status bar of a dialog: one text that wraps rather than being cut at
// the dialog's edge.
class HintBar : public QLabel {
    Q_OBJECT
public:
    explicit HintBar(QWidget* parent = nullptr);
    void showMessage(const QString& text);
    void clearMessage() { showMessage(QString()); }
    QString currentMessage() const { return text(); }

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void fitText();
};

// The engine's check of what a field holds.
using EntryChecker = std::function<EntryCheck(const std::string& text)>;

class FormDialog : public QDialog {
    Q_OBJECT
public:
    // `mainWindow` places the dialog (may be null); `texts` are the hints' catalogue.
    FormDialog(QWidget* mainWindow, const TextList& texts);

    // Where the dialog's controls go, above the status bar.
    QVBoxLayout* body() const { return body_; }
    HintBar* hintBar() const { return hintBar_; }

    // The index of the control that had the focus last (0 = none), among
    // the dialog's focusable controls in tab order; kept in the edited record.
    int focusIndex() const { return focusIndex_; }
    // Gives the focus to control `index` when it is a valid, enabled, visible
    // control; anything else is ignored.
    void restoreFocus(int index);

    // Call once the controls are made: watches focus and keys of all of them.
    void watchControls();

    // Where the dialog opens on its first show: beside the main window (its
    // right edge, kept on the screen) or centred on it; `drop` pixels below
    // the main window's top. `by` places by another window than the parent.
    enum class Placement { Beside, Centred };
    void setPlacement(Placement how, int drop, QWidget* by = nullptr);

    // `e` is checked by `check` whenever the user leaves it and by
    // entriesValid(). Its length is the rule's.
    void checkEntry(QLineEdit* e, EntryChecker check);
    // The same with a rule of the engine's tables; the field is named after it.
    void checkEntry(QLineEdit* e, const FieldRule& rule, const T_AllgVar& av);
    // Every checked field, in tab order, except those `skip` leaves out and
    // disabled ones: true when all are taken; else the first refused one
    // shows its error and takes the focus (its page shown).
    bool entriesValid(const std::function<bool(const QWidget*)>& skip = {});
    // A refusal shown on a field: red, the error in the status bar while it
    // has the focus, the focus there. An empty error takes the mark away.
    void refuseEntry(QWidget* w, const QString& error);
    void clearRefusal(QWidget* w) { refuseEntry(w, QString()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    QList<QWidget*> focusable() const;
    // The check of a field as it stands; true when taken (its mark removed).
    bool checkNow(QLineEdit* e, bool showRefusal);
    void showHint(QWidget* w);

    QWidget* mainWindow_;
    const TextList& texts_;
    QVBoxLayout* body_;
    HintBar* hintBar_;
    int focusIndex_ = 0;
    int pendingFocus_ = 0;
    bool placed_ = false;
    Placement placement_ = Placement::Beside;
    int drop_ = 0;
    QWidget* placeBy_ = nullptr;
    QList<QLineEdit*> checked_;
    std::vector<EntryChecker> checkers_;  // one per checked field
};

// The left position of a dialog of width w beside the main window: its right
// edge, but never so far that the dialog leaves the screen.
int DialogLeft(const QWidget* mainWindow, int w);

// The entry-field error colouring on or off: a red tint readable on light
// and dark palettes.
void MarkInvalid(QWidget* w, bool invalid);

}  // namespace vt8::ui
