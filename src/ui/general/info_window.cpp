/*
 * Shows the info lines from InfoLines in a non-selectable, unfocusable list, sized to show every
 * line, with a centred OK. The window closes on OK or any key and is centred on the main window
 * when first shown. InfoCommand runs it modally and then requests a plain rebuild.
 */
#include "ui/general/info_window.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app/version_line.h"
#include "core/app/view_kind.h"
#include "ui/common/qt_text.h"

namespace vt8::ui {

namespace {
constexpr int kTextCaption = 1323;
constexpr int kTextOk = 676;
}  // namespace

InfoWindow::InfoWindow(QWidget* mainWindow, const TextList& t) : QDialog(mainWindow), mainWindow_(mainWindow) {
    setWindowTitle(QTxt(t, kTextCaption));
    auto* layout = new QVBoxLayout(this);
    list_ = new QListWidget;
    list_->setFocusPolicy(Qt::NoFocus);
    list_->setSelectionMode(QAbstractItemView::NoSelection);
    // The widest line sets the list's minimum width. Row count times the first row's height sets
    // its height, so no scrolling is needed.
    int width = 0;
    for (const std::string& line : InfoLines(t, CompiledVersion())) {
        list_->addItem(Q(line));
        width = std::max(width, list_->fontMetrics().horizontalAdvance(Q(line)));
    }
    list_->setMinimumWidth(width + 4 * list_->frameWidth() + 24);
    list_->setMinimumHeight(list_->count() * list_->sizeHintForRow(0) + 2 * list_->frameWidth() + 4);
    layout->addWidget(list_, 1);
    auto* buttons = new QHBoxLayout;
    ok_ = new QPushButton(QTxt(t, kTextOk));
    ok_->setDefault(true);
    buttons->addStretch(1);
    buttons->addWidget(ok_);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    connect(ok_, &QPushButton::clicked, this, &QDialog::accept);
}

// OK has no focus path of its own to wait for: any key press accepts.
void InfoWindow::keyPressEvent(QKeyEvent* e) {
    // Any key closes the window.
    static_cast<void>(e);
    accept();
}

void InfoWindow::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // adjustSize runs first so frameGeometry has its final size when the window is centred.
    // placed_ limits this to the first showing.
    if (placed_ || !mainWindow_) return;
    placed_ = true;
    adjustSize();
    const QRect main = mainWindow_->frameGeometry();
    move(main.center() - QPoint(frameGeometry().width() / 2, frameGeometry().height() / 2));
}

void InfoCommand(QWidget* mainWindow, Program& p) {
    {
        InfoWindow w(mainWindow, p.av.TxtList);
        w.exec();
    }
    RequestRebuild(p, kRebuildPlain);
}

}  // namespace vt8::ui
