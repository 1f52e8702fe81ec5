#pragma once
// The filter dialog for the output filter and the log filter: four criterion
// rows, the time span, the status, direction and data kind lists; Reset, and
// filter files loaded and saved from its popup menu.
#include <array>
#include <string>

#include "core/foundation/filter_record.h"
#include "ui/common/form_dialog.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLineEdit;
class QListWidget;
class QMenu;
class QPushButton;
class QTimeEdit;

namespace vt8 {
struct Program;
}

namespace vt8::ui {

class FilterDialog : public FormDialog {
    Q_OBJECT
public:
    // Works on its own copy of `f`; filter() holds the result after OK.
    FilterDialog(QWidget* mainWindow, Program& p, bool logFilter, const T_Filter& f);

    const T_Filter& filter() const { return f_; }

    // The controls of one criterion row.
    struct Row {
        QComboBox* mode = nullptr;
        QLineEdit* w1 = nullptr;
        QComboBox* cmp = nullptr;
        QLineEdit* w2 = nullptr;
    };
    std::array<Row, 4> rows;
    QCheckBox* fromBox = nullptr;
    QCheckBox* toBox = nullptr;
    QDateEdit* fromDate = nullptr;
    QDateEdit* toDate = nullptr;
    QTimeEdit* fromTime = nullptr;
    QTimeEdit* toTime = nullptr;
    QListWidget* status = nullptr;
    QListWidget* direction = nullptr;
    QListWidget* dataKind = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* help = nullptr;
    QPushButton* reset = nullptr;
    QPushButton* fileButton = nullptr;
    QMenu* loadSave = nullptr;

    // The filter file commands behind the file dialogs: loading takes only a
    // sound filter file and ignores anything else; saving reads the controls
    // back first (false when a field is out of range or writing failed).
    void loadFrom(const std::string& path);
    bool saveTo(const std::string& path);

    void accept() override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void fill();
    // Validates the value fields (the first one out of range takes the focus
    // and false is returned), then reads every control into f_, normalised.
    bool readBack();
    void resetFilter();
    void chooseLoad();
    void chooseSave();

    Program& p_;
    T_Filter f_;
};

constexpr int kOutputFilterHelpContext = 6100;
constexpr int kLogFilterHelpContext = 6300;

// Runs the dialog on a copy of `f`; true on OK, with `f` holding the edited,
// normalised filter.
bool EditFilter(QWidget* mainWindow, Program& p, bool logFilter, T_Filter& f);

}  // namespace vt8::ui
