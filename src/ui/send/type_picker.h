#pragma once
// The telegram type picker: a small modal list of the ordinary types' names,
// placed left of the list editor's type column.
#include <QDialog>
#include <optional>

#include "core/foundation/catalogue.h"

class QListWidget;

namespace vt8::ui {

class TypePicker : public QDialog {
    Q_OBJECT
public:
    static constexpr int kWidth = 320;
    // Rows the list shows at once.
    static constexpr int kRows = 20;
    // x: screen position of the type column's left edge; y: the picker's top.
    TypePicker(QWidget* parent, const TextList& texts, int x, int y, int current);
    QListWidget* list() const { return list_; }
    int chosen() const;

private:
    QListWidget* list_;
};

// Left edge of the picker for a type column at screen x: it stands left of
// the column with a gap, or at the screen's left edge when there is no room.
int TypePickerLeft(int x);

// Runs the picker modally; the chosen type, or nothing on Esc.
std::optional<int> PickType(QWidget* parent, const TextList& texts, int x, int y, int current);

}  // namespace vt8::ui
