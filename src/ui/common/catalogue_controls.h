#pragma once
// The routines that put catalogue texts onto controls. Each control keeps the
// catalogue number of its hint (shown in its dialog's status bar when it takes
// the focus); buttons, check boxes and lists share the general hint.
#include <QString>

#include "core/foundation/catalogue.h"

class QAbstractButton;
class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QWidget;

namespace vt8::ui {

class HintBar;

constexpr int kGeneralHint = 502;

// The hint number a control carries (0 = none).
void SetHint(QWidget* w, int textNumber);
int HintOf(const QWidget* w);

// Caption = text n; general hint.
void SetButtonText(QAbstractButton* b, const TextList& t, int n);
// Caption = text n.
void SetLabelText(QLabel* l, const TextList& t, int n);
// Label = text n, item count = value of text n + 1, items = texts n + 2 ...;
// the first item selected; general hint. Returns false when text n + 1 is no
// number (a faulty catalogue): the list stays empty.
bool FillComboBox(QComboBox* c, QLabel* label, const TextList& t, int n);
// Label = text n; the field's hint is the text after its label.
void SetEntryLabel(QLabel* label, QLineEdit* e, const TextList& t, int n);
// Items from text n read as comma text; general hint.
void FillCheckList(QListWidget* l, const TextList& t, int n);
// The one-panel status bar's text.
void SetStatusText(HintBar* s, const TextList& t, int n);

}  // namespace vt8::ui
