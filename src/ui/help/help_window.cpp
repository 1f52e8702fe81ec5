/*
 * Keeps one help window per program, held by a function-local QPointer. ShowHelp attaches it to
 * the active modal dialog or to the caller's outermost window. open() then sets the captions from
 * the catalogue, reads the help file and points the browser at the section's anchor, or at the
 * contents anchor with a notice. belongTo() reparents the window as a top-level window of its
 * owner and, for a modal owner, watches its Hide event to move back to the window the dialog came
 * from. ConnectHelp ties Help buttons, actions and F1 to ShowHelp.
 */
#include "ui/help/help_window.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QKeySequence>
#include <QLabel>
#include <QShortcut>
#include <QToolBar>
#include <QUrl>
#include <QVBoxLayout>

#include "core/app/help_contexts.h"
#include "core/app/help_file.h"
#include "ui/common/qt_text.h"

namespace vt8::ui {

namespace {

constexpr int kTxtCaption = 1440;
constexpr int kTxtNoFile = 1441;
constexpr int kTxtNoSection = 1442;
constexpr int kTxtBack = 1443;
constexpr int kTxtForward = 1444;
constexpr int kTxtContents = 1445;

// The QPointer clears itself when the window is deleted, so ShowHelp then makes a new window
// rather than using a dangling one.
QPointer<HelpWindow>& TheWindow() {
    static QPointer<HelpWindow> window;
    return window;
}

// The window above all dialogs: the main window.
QWidget* Outermost(QWidget* w) {
    QWidget* top = w ? w->window() : nullptr;
    while (top && top->parentWidget()) top = top->parentWidget()->window();
    return top;
}

}  // namespace

HelpWindow::HelpWindow() : QWidget(nullptr, Qt::Window) {
    setObjectName("HelpWindow");
    setWindowModality(Qt::NonModal);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    auto* bar = new QToolBar;
    back_ = bar->addAction(QString());
    forward_ = bar->addAction(QString());
    contents_ = bar->addAction(QString());
    back_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Left));
    forward_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Right));
    contents_->setShortcut(QKeySequence(Qt::ALT | Qt::Key_Home));
    back_->setEnabled(false);
    forward_->setEnabled(false);
    layout->addWidget(bar);

    notice_ = new QLabel;
    notice_->setObjectName("helpNotice");
    notice_->setWordWrap(true);
    notice_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    notice_->setMargin(fontMetrics().height() / 2);
    notice_->setFrameShape(QFrame::StyledPanel);
    notice_->hide();
    layout->addWidget(notice_);

    browser_ = new QTextBrowser;
    browser_->setObjectName("helpText");
    // Links out of the manual go to the desktop's browser.
    browser_->setOpenExternalLinks(true);
    layout->addWidget(browser_, 1);
    setFocusProxy(browser_);
    browser_->setFocus();

    connect(back_, &QAction::triggered, browser_, &QTextBrowser::backward);
    connect(forward_, &QAction::triggered, browser_, &QTextBrowser::forward);
    connect(browser_, &QTextBrowser::backwardAvailable, back_, &QAction::setEnabled);
    connect(browser_, &QTextBrowser::forwardAvailable, forward_, &QAction::setEnabled);
    connect(contents_, &QAction::triggered, this, [this] {
        // Without a readable file, after a NoFile open or before any open, there is nothing to
        // jump to.
        if (file_.isEmpty()) return;
        QUrl url = QUrl::fromLocalFile(file_);
        url.setFragment(QString::fromStdString(HelpAnchor(kHelpContents)));
        browser_->setSource(url);
    });
    auto* esc = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    connect(esc, &QShortcut::activated, this, &QWidget::close);

    const QFontMetrics fm = fontMetrics();
    resize(fm.averageCharWidth() * 96, fm.height() * 36);
}

HelpShown HelpWindow::open(const T_AllgVar& av, int context) {
    const TextList& t = av.TxtList;
    setWindowTitle(QTxt(t, kTxtCaption));
    back_->setText(QTxt(t, kTxtBack));
    forward_->setText(QTxt(t, kTxtForward));
    contents_->setText(QTxt(t, kTxtContents));
    // The context is recorded before the file is read, so context() reports the request even when
    // the file is missing.
    context_ = context;
    const std::string file = HelpFileName(t, av.ProgDir);
    const std::optional<std::string> html = ReadHelpFile(file);
    if (!html) {
        file_.clear();
        browser_->clear();
        // With the history cleared, the browser's availability signals disable back and forward,
        // so they have nothing to return to.
        browser_->clearHistory();
        showNotice(QTxt(t, kTxtNoFile) + "\n" + Q(file));
        return HelpShown::NoFile;
    }
    const QString name = Q(file);
    // History survives only while the same file is shown; a different file name starts it afresh.
    if (name != file_) browser_->clearHistory();
    file_ = name;
    QUrl url = QUrl::fromLocalFile(file_);
    const bool found = FindHelpSection(*html, context).has_value();
    // A missing section still opens the file, at the contents anchor, so the notice comes with a
    // way into the manual.
    url.setFragment(QString::fromStdString(HelpAnchor(found ? context : kHelpContents)));
    browser_->setSource(url);
    if (!found) {
        showNotice(QTxt(t, kTxtNoSection) + " " + QString::number(context));
        return HelpShown::NoSection;
    }
    notice_->hide();
    return HelpShown::Section;
}

void HelpWindow::showNotice(const QString& text) {
    notice_->setText(text);
    notice_->show();
}

void HelpWindow::belongTo(QWidget* owner) {
    // The same owner needs nothing, and this keeps a second event filter off it.
    if (owner_ == owner) return;
    if (owner_) owner_->removeEventFilter(this);
    owner_ = owner;
    // setParent hides a visible widget, so its visibility and geometry are saved first and
    // restored afterwards.
    const bool visible = isVisible();
    const QRect place = geometry();
    // A modal dialog blocks every window but its own; as the dialog's window
    // the help stays usable.
    setParent(owner, Qt::Window);
    // Only a modal owner is watched, since only such a dialog hands the window back when it hides.
    if (owner && owner->isModal()) owner->installEventFilter(this);
    if (visible) {
        setGeometry(place);
        show();
    }
}

bool HelpWindow::eventFilter(QObject* watched, QEvent* event) {
    if (watched == owner_ && event->type() == QEvent::Hide) {
        // The dialog closes (and may be freed at once): back to the window
        // it came from, so that the help stays open.
        QWidget* from = owner_->parentWidget();
        // Hands the window over to the window the dialog came from; a dialog without a parent
        // leaves the help parentless.
        belongTo(from ? from->window() : nullptr);
    }
    return QWidget::eventFilter(watched, event);
}

HelpShown ShowHelp(QWidget* parent, const T_AllgVar& av, int context) {
    QPointer<HelpWindow>& w = TheWindow();
    if (!w) w = new HelpWindow;
    // A modal dialog open anywhere wins over the caller's window, because while it is open it
    // blocks every other window.
    QWidget* owner = QApplication::activeModalWidget();
    if (!owner) owner = Outermost(parent);
    w->belongTo(owner);
    const HelpShown shown = w->open(av, context);
    w->show();
    w->raise();
    w->activateWindow();
    return shown;
}

HelpWindow* CurrentHelpWindow() { return TheWindow(); }

void ConnectHelp(QWidget* dialog, QAbstractButton* button, const T_AllgVar& av, int context) {
    // Only the address is captured, so av must outlive the dialog's connections.
    const T_AllgVar* texts = &av;
    button->show();
    QObject::connect(button, &QAbstractButton::clicked, dialog,
                     [dialog, texts, context] { ShowHelp(dialog, *texts, context); });
    // F1 is a shortcut on the dialog, so it works from any control inside it.
    auto* f1 = new QShortcut(QKeySequence(Qt::Key_F1), dialog);
    QObject::connect(f1, &QShortcut::activated, dialog, [dialog, texts, context] { ShowHelp(dialog, *texts, context); });
}

void ConnectHelp(QWidget* dialog, QAction* action, const T_AllgVar& av, int context) {
    const T_AllgVar* texts = &av;
    action->setVisible(true);
    action->setShortcut(QKeySequence(Qt::Key_F1));
    QObject::connect(action, &QAction::triggered, dialog, [dialog, texts, context] { ShowHelp(dialog, *texts, context); });
}

}  // namespace vt8::ui
