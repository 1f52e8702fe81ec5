#pragma once
// The OK, Cancel and Help row at the foot of a dialog.
#include "core/foundation/catalogue.h"

class QBoxLayout;
class QPushButton;

namespace vt8::ui {

struct DialogButtons {
    QPushButton* ok;
    QPushButton* cancel;
    QPushButton* help;
};

DialogButtons AddDialogButtons(QBoxLayout* layout, const TextList& texts);

}  // namespace vt8::ui
