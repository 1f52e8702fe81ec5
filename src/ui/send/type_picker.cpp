/*
 * Builds a modal list of telegram type names taken from the text catalogue and places it to the
 * left of a screen column, and PickType runs it and reports the row chosen. The constructor fills
 * the list, selects the current type, sizes the dialog to its fixed width and kRows rows, adds
 * tooltips, and only then moves it. chosen reads the list's current row, which is -1 when no row
 * is selected.
 */
#include "ui/send/type_picker.h"

#include <QListWidget>
#include <QVBoxLayout>
#include <algorithm>

#include "ui/common/qt_text.h"

namespace vt8::ui {

namespace {

constexpr int kTextCaption = 269;
constexpr int kTextTypeCount = 49;
constexpr int kTextFirstType = 50;
constexpr int kGap = 20;

}  // namespace

int TypePickerLeft(int x) {
    // Worked example: a column at x = 500 gives 500 - 320 - 20 = 160; at x = 300 it would be -40,
    // so the picker stands at 0.
    const int left = x - TypePicker::kWidth - kGap;
    return left > 0 ? left : 0;
}

TypePicker::TypePicker(QWidget* parent, const TextList& texts, int x, int y, int current) : QDialog(parent) {
    setWindowTitle(QTxt(texts, kTextCaption));
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    list_ = new QListWidget(this);
    layout->addWidget(list_);
    // The count comes from a catalogue text and is held to 0..77, so a missing or wrong count text
    // gives an empty list or at most 77 names.
    const int n = std::clamp(TextInt(texts, kTextTypeCount, 0), 0, 77);
    for (int t = 0; t < n; ++t) list_->addItem(QTxt(texts, kTextFirstType + t).trimmed());
    // A current type outside the list leaves no row selected.
    if (current >= 0 && current < n) list_->setCurrentRow(current);
    list_->scrollToItem(list_->currentItem(), QAbstractItemView::PositionAtCenter);
    connect(list_, &QListWidget::itemActivated, this, &QDialog::accept);
    setFixedWidth(kWidth);
    // Height for kRows rows plus the frame at top and bottom; the dialog is never made shorter
    // than its present height.
    const int rows = list_->sizeHintForRow(0) * kRows + 2 * list_->frameWidth();
    resize(kWidth, std::max(rows, height()));
    // A name wider than the list is read in full in its tooltip.
    for (int t = 0; t < list_->count(); ++t) list_->item(t)->setToolTip(list_->item(t)->text());
    move(TypePickerLeft(x), y);
}

int TypePicker::chosen() const { return list_->currentRow(); }

std::optional<int> PickType(QWidget* parent, const TextList& texts, int x, int y, int current) {
    TypePicker picker(parent, texts, x, y, current);
    // A rejected dialog (Esc) gives nothing, and so does an accepted one with no current row.
    if (picker.exec() != QDialog::Accepted || picker.chosen() < 0) return std::nullopt;
    return picker.chosen();
}

}  // namespace vt8::ui
