#pragma once
// The print and export dialog: the whole log, as far as it passes the output
// filter, to a text file, a printer (or a PDF file) or another log file. The
// output runs in steps from a timer, its progress shown; Cancel stops it.
#include <QTimer>
#include <array>
#include <memory>
#include <string>

#include "core/log/log_export.h"
#include "ui/common/form_dialog.h"

class QComboBox;
class QGroupBox;
class QLabel;
class QProgressBar;
class QPushButton;
class QRadioButton;

namespace vt8 {
struct Program;
}

namespace vt8::ui {

class QtPrintTarget;

class PrintDialog : public FormDialog {
    Q_OBJECT
public:
    PrintDialog(QWidget* mainWindow, Program& p);
    ~PrintDialog() override;

    QGroupBox* kindGroup = nullptr;
    std::array<QRadioButton*, 3> kinds{};
    QComboBox* printers = nullptr;  // the system's printers, then the PDF file
    QComboBox* file = nullptr;
    QLabel* note = nullptr;
    QProgressBar* progress = nullptr;
    QPushButton* ok = nullptr;
    QPushButton* cancel = nullptr;
    QPushButton* help = nullptr;

    OutputKind kind() const;
    bool pdfChosen() const;
    bool running() const { return running_; }
    // The file the last output went to (empty for a printer) and how it ended.
    const std::string& outputPath() const { return path_; }
    ExportResult result() const { return result_; }

    void accept() override;  // OK: checks the name and starts the output
    void reject() override;  // Cancel: stops a running output, else closes

private:
    void listFiles();
    void step();
    void finish();
    void showRunning(bool on);

    Program& p_;
    QTimer timer_;
    ExportRun run_;
    std::unique_ptr<QtPrintTarget> target_;
    std::string path_;
    ExportResult result_ = ExportResult::Done;
    bool running_ = false;
};

}  // namespace vt8::ui
