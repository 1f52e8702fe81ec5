#pragma once
// The help window: one per program, not modal, opened at the section of a
// help context in the language of the loaded catalogue. Usable while a modal
// dialog is open: it then belongs to that dialog, and goes back to the main
// window when the dialog closes.
#include <QPointer>
#include <QTextBrowser>
#include <QWidget>

#include "core/app/program.h"

class QAbstractButton;
class QAction;
class QLabel;

namespace vt8::ui {

enum class HelpShown {
    Section,    // at the context's section
    NoSection,  // the file lacks the section: a notice, with the way to the contents
    NoFile,     // no help file: a notice
};

class HelpWindow : public QWidget {
    Q_OBJECT
public:
    HelpWindow();

    // Opens the section of `context` of the help file the catalogue names.
    HelpShown open(const T_AllgVar& av, int context);

    QTextBrowser* browser() const { return browser_; }
    QLabel* notice() const { return notice_; }
    int context() const { return context_; }
    QString file() const { return file_; }

    // Keeps the window usable above `owner` (a modal dialog or the main
    // window); returns to the owner's parent window when a dialog closes.
    void belongTo(QWidget* owner);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void showNotice(const QString& text);
    QTextBrowser* browser_;
    QLabel* notice_;
    QAction* back_;
    QAction* forward_;
    QAction* contents_;
    QString file_;
    int context_ = 0;
    QPointer<QWidget> owner_;
};

// Shows the help at `context`, over `parent` (a dialog or the main window;
// may be null). The program's one help window is made on first use.
HelpShown ShowHelp(QWidget* parent, const T_AllgVar& av, int context);
inline HelpShown ShowHelp(QWidget* parent, const Program& p, int context) {
    return ShowHelp(parent, p.av, context);
}

// The help window, when it has been made (tests look at it).
HelpWindow* CurrentHelpWindow();

// A dialog's Help button and F1 open `context`. The button is shown.
void ConnectHelp(QWidget* dialog, QAbstractButton* button, const T_AllgVar& av, int context);
void ConnectHelp(QWidget* dialog, QAction* action, const T_AllgVar& av, int context);

}  // namespace vt8::ui
