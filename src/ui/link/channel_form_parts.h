#pragma once
// What the two channel parameter dialogs share: labelled rows from the
// catalogue and the port box (ports with their devices, a number typed in).
#include <QString>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "core/app/program.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;

namespace vt8::ui {

// The device behind a port number (empty when it has none).
using PortDevice = std::function<std::string(int32_t port)>;

// A combo box with its label in the next row of a two-column grid, filled
// from catalogue text n (label, count, items).
QComboBox* AddComboRow(QGridLayout* grid, const TextList& t, int n);
// An entry field with its label (text n, hint n + 1).
QLineEdit* AddEntryRow(QGridLayout* grid, const TextList& t, int n);

// The port box: "no port" (text 1206), then text 1207 + number for each
// port, followed by its device when it has one; the current port selected
// (the "no port" item when it is 0).
void FillPortBox(QComboBox* box, const TextList& t, const std::vector<int32_t>& ports, int32_t current,
                 const PortDevice& device);
QString PortItemText(const TextList& t, int32_t port, const PortDevice& device);
// After the box is left: what was typed is read as a port number (0 when it
// is none) and the box shows that port's item, added when it is new.
void CommitPortBox(QComboBox* box, const TextList& t, const PortDevice& device);
// The port the box stands for.
int32_t PortOfBox(const QComboBox* box);

// The general pieces of both dialogs: the list index clamped into the box.
void SelectIndex(QComboBox* box, int32_t index);

}  // namespace vt8::ui
