#pragma once
// The station parameter dialog: the 16-byte block's fields, their ranges,
// and OK only when every field is valid.
#include <QString>
#include <array>
#include <cstdint>
#include <optional>

#include "core/progdevice/station_params.h"
#include "ui/common/form_dialog.h"

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;

namespace vt8 {
struct T_AllgVar;
}

namespace vt8::ui {

class StationParamsDialog : public FormDialog {
public:
    // Opens centred on `placeBy` (the main window; the parent when null).
    StationParamsDialog(QWidget* parent, const T_AllgVar& av, const StationBlock& block, QWidget* placeBy = nullptr);

    // The block rebuilt from the fields once the dialog ended with OK.
    const std::optional<StationBlock>& result() const { return result_; }
    // The fields as they stand (a field that is no number gets a value out of range).
    StationParams values() const;

    QLineEdit* field(const char* name) const;
    QComboBox* list(const char* name) const;

private:
    void tryAccept();
    void statusByteLeft();
    QLineEdit* addField(QGridLayout* grid, int row, int column, const FieldRule& rule, int text);
    QComboBox* addList(QGridLayout* grid, int row, int column, const char* name, int text);

    const T_AllgVar& av_;
    StationParams start_;
    std::optional<StationBlock> result_;
    QLabel* type_ = nullptr;
};

}  // namespace vt8::ui
