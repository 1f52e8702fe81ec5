/*
 * Helpers that build the channel dialogs' labelled rows in a two-column grid and run the port box,
 * whose items carry the port number as item data, with 0 for no port. FillPortBox builds the list,
 * CommitPortBox turns typed text into an item, and PortOfBox reads the number back from the
 * selected item's data.
 */
#include "ui/link/channel_form_parts.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <algorithm>

#include "core/app/channel_parameters.h"
#include "core/foundation/conversions.h"
#include "core/foundation/text_format.h"
#include "ui/common/catalogue_controls.h"
#include "ui/common/qt_text.h"

namespace vt8::ui {

namespace {
constexpr int kNoPortText = 1206;
constexpr int kPortItemText = 1207;
constexpr int kPortDeviceText = 1430;
}  // namespace

QComboBox* AddComboRow(QGridLayout* grid, const TextList& t, int n) {
    auto* label = new QLabel;
    auto* box = new QComboBox;
    FillComboBox(box, label, t, n);
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(box, row, 1);
    return box;
}

QLineEdit* AddEntryRow(QGridLayout* grid, const TextList& t, int n) {
    auto* label = new QLabel;
    auto* edit = new QLineEdit;
    SetEntryLabel(label, edit, t, n);
    const int row = grid->rowCount();
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    return edit;
}

QString PortItemText(const TextList& t, int32_t port, const PortDevice& device) {
    std::string text = Txt(t, kPortItemText) + std::to_string(port);
    const std::string dev = device ? device(port) : std::string();
    // Only a port with a known device gets the device part, formatted from text 1430.
    if (!dev.empty()) text += FormatText(Txt(t, kPortDeviceText), {dev});
    return Q(text);
}

void FillPortBox(QComboBox* box, const TextList& t, const std::vector<int32_t>& ports, int32_t current,
                 const PortDevice& device) {
    box->clear();
    box->addItem(QTxt(t, kNoPortText), 0);
    for (int32_t n : ports) {
        box->addItem(PortItemText(t, n, device), n);
        // A current port that is not among the choices leaves the first item, no port, selected.
        if (n == current) box->setCurrentIndex(box->count() - 1);
    }
    if (current == 0) box->setCurrentIndex(0);
}

void CommitPortBox(QComboBox* box, const TextList& t, const PortDevice& device) {
    const int32_t port = PortFromText(S(box->currentText()));
    // A number already in the list selects its item; a new number is appended with its device
    // text. In both cases the edit text is replaced by the item's text.
    int i = box->findData(port);
    if (i < 0) {
        box->addItem(PortItemText(t, port, device), port);
        i = box->count() - 1;
    }
    box->setCurrentIndex(i);
    box->setEditText(box->itemText(i));
}

int32_t PortOfBox(const QComboBox* box) {
    const int i = box->currentIndex();
    // No selection gives 0, the same as no port.
    return i >= 0 ? box->itemData(i).toInt() : 0;
}

void SelectIndex(QComboBox* box, int32_t index) {
    if (box->count() == 0) return;
    box->setCurrentIndex(std::clamp<int32_t>(index, 0, box->count() - 1));
}

}  // namespace vt8::ui
