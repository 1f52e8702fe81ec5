/*
 * Appends a right-aligned OK, Cancel and Help row to a dialog's layout, with catalogue captions,
 * and returns the three buttons so the caller can connect them.
 */
#include "ui/general/dialog_buttons.h"

#include <QBoxLayout>
#include <QPushButton>

#include "ui/common/catalogue_controls.h"

namespace vt8::ui {

DialogButtons AddDialogButtons(QBoxLayout* layout, const TextList& t) {
    auto* row = new QHBoxLayout;
    auto* ok = new QPushButton;
    auto* cancel = new QPushButton;
    auto* help = new QPushButton;
    SetButtonText(ok, t, 676);
    SetButtonText(cancel, t, 677);
    SetButtonText(help, t, 678);
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    row->addWidget(help);
    layout->addLayout(row);
    return {ok, cancel, help};
}

}  // namespace vt8::ui
