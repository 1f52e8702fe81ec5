/*
 * Lists the program's options as check items, writes their states into the option array on OK, and
 * places the dialog near the main window's top on first show. OptionsCommand connects help, runs
 * the dialog modally on p.einst.opt, and always requests a plain rebuild afterwards.
 */
#include "ui/general/options_dialog.h"

#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <algorithm>

#include "core/app/view_kind.h"
#include "ui/common/catalogue_controls.h"
#include "ui/general/dialog_buttons.h"
#include "ui/common/qt_text.h"
#include "core/app/help_contexts.h"
#include "ui/help/help_window.h"

namespace vt8::ui {

namespace {
constexpr int kHelpContext = kHelpOptions;
constexpr int kTextCaption = 1231;
constexpr int kTextCount = 1232;
constexpr int kTextFirstOption = 1233;
constexpr int kTopOffset = 50;
}  // namespace

OptionsDialog::OptionsDialog(QWidget* mainWindow, const TextList& t, bool (&opt)[kOptionCount])
    : FormDialog(mainWindow, t), opt_(opt), mainWindow_(mainWindow) {
    setWindowTitle(QTxt(t, kTextCaption));
    list_ = new QListWidget;
    SetHint(list_, kGeneralHint);
    // The catalogue's count falls back to kOptionCount and is clamped to 0..kOptionCount, so the
    // list never has more rows than opt has entries. A catalogue count above kOptionCount shows
    // only kOptionCount rows.
    const int n = std::clamp(TextInt(t, kTextCount, kOptionCount), 0, kOptionCount);
    for (int i = 0; i < n; ++i) {
        auto* item = new QListWidgetItem(QTxt(t, kTextFirstOption + i), list_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(opt[i] ? Qt::Checked : Qt::Unchecked);
    }
    list_->setCurrentRow(0);
    // Every option visible without scrolling.
    list_->setMinimumWidth(list_->sizeHintForColumn(0) + 4 * list_->frameWidth() + 24);
    list_->setMinimumHeight(n * list_->sizeHintForRow(0) + 2 * list_->frameWidth() + 4);
    body()->addWidget(list_, 1);

    const DialogButtons buttons = AddDialogButtons(body(), t);
    ok_ = buttons.ok;
    cancel_ = buttons.cancel;
    help_ = buttons.help;
    connect(ok_, &QPushButton::clicked, this, &OptionsDialog::confirm);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    watchControls();
}

void OptionsDialog::showEvent(QShowEvent* e) {
    const bool first = !property("vt8placed").toBool();
    FormDialog::showEvent(e);
    if (!first || !mainWindow_) return;
    setProperty("vt8placed", true);
    // Horizontal place comes from DialogLeft, and the top sits kTopOffset pixels below the main
    // window's frame top. The property limits this to the first showing.
    move(DialogLeft(mainWindow_, frameGeometry().width()), mainWindow_->frameGeometry().top() + kTopOffset);
}

void OptionsDialog::confirm() {
    // Only the listed rows are written; options past the catalogue's count keep their values.
    // Cancel writes nothing, although the array is the program's own.
    for (int i = 0; i < list_->count(); ++i) opt_[i] = list_->item(i)->checkState() == Qt::Checked;
    accept();
}

bool OptionsCommand(QWidget* mainWindow, Program& p) {
    bool confirmed = false;
    {
        OptionsDialog d(mainWindow, p.av.TxtList, p.einst.opt);
        // Help is connected here because the dialog receives only the texts, not p.av.
        ConnectHelp(&d, d.help(), p.av, kHelpContext);
        confirmed = d.exec() == QDialog::Accepted;
    }
    RequestRebuild(p, kRebuildPlain);
    return confirmed;
}

}  // namespace vt8::ui
