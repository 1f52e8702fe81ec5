#pragma once
// The programming device's window: the commands on a tool bar, the log memo
// with the dump heading above and the image description below, and while
// the station is busy the transfer's progress with Cancel. The station's
// exchanges run in steps from a timer, so the window never waits.
#include <QDialog>
#include <functional>
#include <string>

#include "core/progdevice/prog_device.h"
#include "core/progdevice/prog_job.h"

class QAction;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTimer;
class QToolButton;

namespace vt8 {
struct Program;
}

namespace vt8::ui {

class StationParamsDialog;

class ProgDeviceWindow : public QDialog {
    Q_OBJECT
public:
    ProgDeviceWindow(QWidget* mainWindow, Program& p);
    ~ProgDeviceWindow() override;

    // Menu command `tag` (1..7); ignored while another runs.
    void runCommand(int tag);
    bool busy() const { return running_; }
    void cancel();

    // What a command asks first; the Qt dialogs unless a test puts others here.
    std::function<bool(std::string& range)> askRange;
    std::function<bool(std::string& path)> openFile;
    std::function<bool(std::string& path)> saveFile;

    ProgDevice& device() { return d_; }
    QPlainTextEdit* memo() const { return memo_; }
    QLabel* dumpHeading() const { return lblAdr_; }
    QLabel* imageLabel() const { return lblSp_; }
    QProgressBar* progress() const { return progress_; }
    QAction* commandAction(int tag) const;
    // The station parameter dialog while the job waits for it.
    StationParamsDialog* paramsDialog() const { return paramsDialog_; }

    // Closing stops a running command first.
    void reject() override;

signals:
    void commandFinished(int tag);

private:
    void step();
    void showProgress();
    void updateMenu();
    void askStationParams();

    Program& p_;
    ProgDevice d_;
    ProgJob job_;
    bool running_ = false;
    bool stepping_ = false;
    QTimer* timer_;
    QToolButton* functions_;
    QList<QAction*> actions_;
    QLabel* lblAdr_;
    QPlainTextEdit* memo_;
    QLabel* lblSp_;
    QWidget* progressRow_;
    QLabel* progressText_;
    QProgressBar* progress_;
    QPushButton* cancel_;
    StationParamsDialog* paramsDialog_ = nullptr;
};

}  // namespace vt8::ui
