// Find in the log view: the bar below the view and its three commands.
#include <QAction>
#include <QMenu>
#include <QScrollBar>
#include <QVBoxLayout>

#include "core/app/view_kind.h"
#include "core/app/log_search.h"
#include "ui/common/qt_text.h"
#include "ui/mainwindow/find_bar.h"
#include "ui/mainwindow/main_window.h"
#include "ui/mainwindow/status_panels.h"
#include "ui/mainwindow/view_widget.h"

namespace vt8::ui {

namespace {

constexpr int kTextFind = 1400;  // Find, Find next, Find previous

}  // namespace

void MainWindow::buildFind() {
    find_ = new FindBar(p_, centralWidget());
    // Between the view and the status panels.
    auto* column = static_cast<QVBoxLayout*>(centralWidget()->layout());
    column->insertWidget(column->indexOf(panels_), find_);
    find_->hide();
    find_->showEntry = [this](const ReaderPos& at) { showLogEntry(at); };
    find_->closed = [this] { view_->setFocus(); };
    // The search reads the log: in the online view each command first
    // switches to the log view, which then stands at the end of the log.
    makeAction("aFind", [this] { openFind(); });
    makeAction("aFindNext", [this] {
        if (p_.einst.ausgonl) openFind();
        else find_->find(false);
    });
    makeAction("aFindPrev", [this] {
        if (p_.einst.ausgonl) openFind();
        else find_->find(true);
    });
    QMenu* view = menus_["miView"];
    view->addSeparator();
    for (const char* name : {"aFind", "aFindNext", "aFindPrev"}) {
        view->addAction(action(name));
        addAction(action(name));
    }
}

void MainWindow::openFind() {
    if (p_.einst.ausgonl) ShowLogView(p_);
    find_->open();
}

void MainWindow::applyFindTexts() {
    const TextList& t = p_.av.TxtList;
    action("aFind")->setText(QTxt(t, kTextFind));
    action("aFindNext")->setText(QTxt(t, kTextFind + 1));
    action("aFindPrev")->setText(QTxt(t, kTextFind + 2));
    find_->applyTexts();
}

void MainWindow::applyFindShortcuts() {
    action("aFind")->setShortcut(QKeySequence::Find);
    action("aFindNext")->setShortcut(QKeySequence(Qt::Key_F3));
    // Shift+F3 edits send telegram 3 when the options give the editors their keys.
    action("aFindPrev")->setShortcut(p_.einst.opt[4] ? QKeySequence() : QKeySequence(Qt::SHIFT | Qt::Key_F3));
}

void MainWindow::showLogEntry(const ReaderPos& at) {
    if (p_.einst.ausgonl) return;
    layoutView();
    showRebuilt(ShowEntryAtTop(p_, area_, at));
}

}  // namespace vt8::ui
