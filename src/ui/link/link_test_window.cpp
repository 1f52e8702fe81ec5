/*
 * Shows a window that stays on top and deletes itself on close, with one checkable item per
 * link-test option; toggling an item writes channel_.se.lt straight away. When the dialog
 * finishes, by any route, ClearLinkTest resets the channel and closing_ is set. The first show
 * places the window near the top right of the main window.
 */
#include "ui/link/link_test_window.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "core/app/channel_parameters.h"
#include "core/link/link_test.h"
#include "ui/common/catalogue_controls.h"
#include "ui/common/qt_text.h"

namespace vt8::ui {

namespace {
constexpr int kNoteText = 1294;
constexpr int kCaptionText = 1295;
constexpr int kExitText = 1310;
constexpr int kTopBelowMainWindow = 32;
constexpr int kRightMargin = 10;
}  // namespace

LinkTestWindow::LinkTestWindow(QWidget* mainWindow, const TextList& texts, T_ComVar& channel, int channelNumber)
    : FormDialog(mainWindow, texts), mainWindow_(mainWindow), channel_(channel) {
    setWindowFlag(Qt::WindowStaysOnTopHint);
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QTxt(texts, kCaptionText) + QString::number(channelNumber));
    auto* note = new QLabel;
    SetLabelText(note, texts, kNoteText);
    note->setWordWrap(true);
    body()->addWidget(note);
    options_ = new QListWidget;
    SetHint(options_, kGeneralHint);
    // The item count comes from the text list, while optionChanged writes only rows below
    // kLinkTestOptions.
    const int count = LinkTestOptionCount(texts);
    for (int i = 0; i < count; ++i) {
        auto* item = new QListWidgetItem(QTxt(texts, kLinkTestFirstOptionText + i), options_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    if (count > 0) options_->setCurrentRow(0);
    options_->setMinimumWidth(options_->sizeHintForColumn(0) + 24);
    // Tall enough for one row more than the items; for example, 8 options give 9 row heights.
    options_->setMinimumHeight(options_->sizeHintForRow(0) * (count + 1));
    body()->addWidget(options_, 1);
    auto* row = new QHBoxLayout;
    row->addStretch(1);
    exit_ = new QPushButton;
    SetButtonText(exit_, texts, kExitText);
    // Keeps Exit from becoming the default button when it takes focus, so Return in the list does
    // not close the window.
    exit_->setAutoDefault(false);
    row->addWidget(exit_);
    body()->addLayout(row);
    SetStatusText(hintBar(), texts, kGeneralHint);
    // Connected after the items are created, so their initial Unchecked state does not write into
    // channel_.se.lt.
    connect(options_, &QListWidget::itemChanged, this, &LinkTestWindow::optionChanged);
    connect(exit_, &QPushButton::clicked, this, &LinkTestWindow::close);
    // However it closes, the faults end with the window.
    connect(this, &QDialog::finished, this, [this] {
        ClearLinkTest(channel_.se);
        // Marks the window as closed before it is deleted, which isClosing() reports.
        closing_ = true;
    });
    watchControls();
}

void LinkTestWindow::optionChanged(QListWidgetItem* item) {
    const int i = options_->row(item);
    if (i >= 0 && i < kLinkTestOptions) channel_.se.lt[i] = item->checkState() == Qt::Checked;
}

void LinkTestWindow::showEvent(QShowEvent* event) {
    FormDialog::showEvent(event);
    // placed_ limits positioning to the first show, so later shows keep wherever the user moved
    // the window.
    if (placed_ || !mainWindow_) return;
    placed_ = true;
    const QRect main = mainWindow_->frameGeometry();
    // For a main window with left 100 and width 800 and this window 300 wide, x = 100 + 800 - 300
    // - 10 = 590; y sits 32 below the main window's top.
    move(main.left() + main.width() - frameGeometry().width() - kRightMargin, main.top() + kTopBelowMainWindow);
}

}  // namespace vt8::ui
