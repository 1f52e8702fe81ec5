/*
 * Hosts the programming device: builds the menu of commands, the log memo with its labels and the
 * progress row, connects the device's log and the program's block callback to this window, and
 * opens the device. A command runs as a job: runCommand gets the input the command needs through
 * the replaceable askRange, openFile or saveFile, starts the job, steps it once at once and then
 * every kStepMs from a timer. step moves the job on, shows its progress or opens the station
 * parameter dialog when the job waits for it; closing that dialog hands the result back and steps
 * again. When the job is done, the menu and labels are refreshed and commandFinished is emitted.
 */
#include "ui/progdevice/prog_device_window.h"

#include <QFileDialog>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QInputDialog>
#include <QLabel>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStringList>
#include <QTextDocument>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

#include "core/app/program.h"
#include "core/foundation/text_format.h"
#include "core/progdevice/prog_commands.h"
#include "core/progdevice/prog_memory.h"
#include "ui/common/catalogue_controls.h"
#include "ui/common/qt_host.h"
#include "ui/common/file_filter.h"
#include "ui/common/qt_text.h"
#include "ui/progdevice/station_params_dialog.h"
#include "ui/progdevice/window_place.h"
#include "core/app/help_contexts.h"
#include "ui/help/help_window.h"

namespace vt8::ui {

namespace {

constexpr int kHelpContext = kHelpProgDevice;
constexpr int kTxtCaption = 188;
constexpr int kTxtMenuBase = 957;
constexpr int kTxtOpenFilter = 970;
constexpr int kTxtSaveFilter = 971;
constexpr int kTxtRangeCaption = 1018;
constexpr int kTxtRangePrompt = 1019;
constexpr int kTxtToolButtonBase = 1020;
constexpr int kTxtCancel = 677;
constexpr int kTxtProgress = 1551;
constexpr int kStepMs = 10;

QFont FixedFont() { return QFontDatabase::systemFont(QFontDatabase::FixedFont); }

}  // namespace

ProgDeviceWindow::ProgDeviceWindow(QWidget* mainWindow, Program& p) : QDialog(mainWindow), p_(p) {
    const TextList& t = p.av.TxtList;
    setWindowTitle(QTxt(t, kTxtCaption));
    auto* layout = new QVBoxLayout(this);

    auto* bar = new QToolBar;
    functions_ = new QToolButton;
    functions_->setText(QTxt(t, kTxtToolButtonBase));
    functions_->setPopupMode(QToolButton::InstantPopup);
    auto* menu = new QMenu(functions_);
    // One action per tag; with tags 1..7 the action for a tag sits at index tag − 1, which
    // commandAction and updateMenu rely on.
    for (int tag = kProgStationParams; tag <= kProgShow; ++tag) {
        // Separators before the read-station, read-file and compare commands group the menu.
        if (tag == kProgReadStation || tag == kProgReadFile || tag == kProgCompare) menu->addSeparator();
        QAction* a = menu->addAction(Q(ProgMenuCaption(t, tag)));
        connect(a, &QAction::triggered, this, [this, tag] { runCommand(tag); });
        actions_ << a;
    }
    // Enabled states are worked out again each time the menu opens, as well as when a command
    // starts and ends.
    connect(menu, &QMenu::aboutToShow, this, &ProgDeviceWindow::updateMenu);
    functions_->setMenu(menu);
    bar->addWidget(functions_);
    auto* help = bar->addAction(QTxt(t, kTxtToolButtonBase + 1));
    ConnectHelp(this, help, p.av, kHelpContext);
    QAction* exit = bar->addAction(QTxt(t, kTxtToolButtonBase + 2));
    connect(exit, &QAction::triggered, this, &ProgDeviceWindow::reject);
    layout->setMenuBar(bar);

    lblAdr_ = new QLabel;
    lblAdr_->setObjectName("lblAdr");
    lblAdr_->setFont(FixedFont());
    layout->addWidget(lblAdr_);
    memo_ = new QPlainTextEdit;
    memo_->setObjectName("mMemo");
    memo_->setReadOnly(true);
    memo_->setFont(FixedFont());
    memo_->setLineWrapMode(QPlainTextEdit::NoWrap);
    memo_->setUndoRedoEnabled(false);
    layout->addWidget(memo_, 1);
    // The heading stands over the dump's columns inside the memo's frame.
    const int inset = memo_->frameWidth() + static_cast<int>(memo_->document()->documentMargin());
    lblAdr_->setContentsMargins(inset, 0, 0, 0);
    lblSp_ = new QLabel;
    lblSp_->setObjectName("lblSp");
    layout->addWidget(lblSp_);

    progressRow_ = new QWidget;
    auto* row = new QHBoxLayout(progressRow_);
    row->setContentsMargins(0, 0, 0, 0);
    progressText_ = new QLabel;
    progress_ = new QProgressBar;
    cancel_ = new QPushButton;
    cancel_->setObjectName("btnCancel");
    SetButtonText(cancel_, t, kTxtCancel);
    cancel_->setAutoDefault(false);
    row->addWidget(progressText_);
    row->addWidget(progress_, 1);
    row->addWidget(cancel_);
    layout->addWidget(progressRow_);
    progressRow_->setVisible(false);
    connect(cancel_, &QPushButton::clicked, this, &ProgDeviceWindow::cancel);

    // Each default returns true only when the user confirms, and only then writes the answer back
    // into the reference.
    askRange = [this](std::string& range) {
        bool ok = false;
        const QString r = QInputDialog::getText(this, QTxt(p_.av.TxtList, kTxtRangeCaption),
                                                QTxt(p_.av.TxtList, kTxtRangePrompt), QLineEdit::Normal, Q(range), &ok);
        if (ok) range = S(r);
        return ok;
    };
    openFile = [this](std::string& path) {
        // An empty name from the file dialog means it was cancelled, and the path is left
        // unchanged.
        const QString f = QFileDialog::getOpenFileName(this, QString(), Q(path), QtFileFilter(Txt(p_.av.TxtList, kTxtOpenFilter)));
        if (!f.isEmpty()) path = S(f);
        return !f.isEmpty();
    };
    saveFile = [this](std::string& path) {
        const QString f = QFileDialog::getSaveFileName(this, QString(), Q(path), QtFileFilter(Txt(p_.av.TxtList, kTxtSaveFilter)));
        if (!f.isEmpty()) path = S(f);
        return !f.isEmpty();
    };

    d_.pollsPort = true;
    d_.log.onLine = [this](const std::string& line) { memo_->appendPlainText(Q(line)); };
    d_.log.onClear = [this] { memo_->clear(); };
    // Blocks the main window reads from channel 1 in mode 4 come here too.
    p_.onProgDeviceBlock = [this](const uint8_t* block, size_t n) { ProgReceive(d_, block, n); };
    // The callbacks are set before the device is opened, so anything logged while opening reaches
    // the memo.
    OpenProgDevice(p_, d_);
    lblSp_->setText(Q(d_.lblSp));

    timer_ = new QTimer(this);
    connect(timer_, &QTimer::timeout, this, &ProgDeviceWindow::step);
    resize(720, 480);
    PlaceToolWindow(this, mainWindow);
}

ProgDeviceWindow::~ProgDeviceWindow() {
    // The callbacks capture this, so they are cleared so that the program and the device cannot
    // call into a destroyed window.
    p_.onProgDeviceBlock = nullptr;
    d_.log.onLine = nullptr;
    d_.log.onClear = nullptr;
}

QAction* ProgDeviceWindow::commandAction(int tag) const {
    // A tag out of range gives nullptr.
    return tag >= kProgStationParams && tag <= kProgShow ? actions_[tag - 1] : nullptr;
}

void ProgDeviceWindow::updateMenu() {
    for (int tag = kProgStationParams; tag <= kProgShow; ++tag)
        actions_[tag - 1]->setEnabled(!running_ && ProgCommandEnabled(d_, tag));
}

void ProgDeviceWindow::runCommand(int tag) {
    if (running_ || tag < kProgStationParams || tag > kProgShow) return;
    std::string answer;
    bool given = false;
    switch (ProgCommandInput(tag)) {
        case ProgInput::Range:
            answer = d_.rangeText;
            // The answer counts only when the function is set and returns true; otherwise the job
            // is still started, with a null answer.
            given = askRange && askRange(answer);
            break;
        case ProgInput::OpenFile:
            // The file dialogs start at the program's stored path.
            answer = p_.av.dtfwp;
            given = openFile && openFile(answer);
            break;
        case ProgInput::SaveFile:
            answer = p_.av.dtfwp;
            // Saving asks for a file only when the image has a nonzero length; an empty image
            // starts the job with no answer.
            given = d_.image.header.length != 0 && saveFile && saveFile(answer);
            break;
        case ProgInput::None: break;
    }
    StartProgCommand(p_, d_, job_, tag, given ? &answer : nullptr);
    running_ = true;
    updateMenu();
    functions_->setEnabled(false);
    // The first step runs at once; if it already ends the job, the timer is never started.
    step();
    if (running_) timer_->start(kStepMs);
}

void ProgDeviceWindow::step() {
    // A question the job asks opens its own loop: no step runs inside it.
    if (stepping_ || !running_ || paramsDialog_) return;
    // While the host reports the engine paused, steps are skipped but the timer keeps ticking, so
    // the job goes on afterwards.
    if (auto* host = dynamic_cast<QtHost*>(p_.host); host && host->enginePaused()) return;
    stepping_ = true;
    const bool done = StepProgJob(p_, d_, job_);
    stepping_ = false;
    // The dump heading is refreshed after every step, finished or not.
    lblAdr_->setText(Q(d_.lblAdr));
    if (!done) {
        // Once the dialog is open, paramsDialog_ blocks further steps, so it opens only once per
        // wait.
        if (job_.awaitingParams) askStationParams();
        showProgress();
        return;
    }
    timer_->stop();
    running_ = false;
    progressRow_->setVisible(false);
    functions_->setEnabled(true);
    lblSp_->setText(Q(d_.lblSp));
    updateMenu();
    emit commandFinished(job_.tag);
}

void ProgDeviceWindow::showProgress() {
    uint32_t length = 0;
    // The length comes from the pending action: its argument for a block read, the image length
    // capped at kMaxWriteLength for a block write.
    if (job_.next < job_.actions.size()) {
        const ProgAction& a = job_.actions[job_.next];
        if (a.act == ProgAct::BlockRead) length = static_cast<uint32_t>(a.arg);
        if (a.act == ProgAct::BlockWrite) length = std::min<uint32_t>(d_.image.header.length, kMaxWriteLength);
    }
    progressRow_->setVisible(true);
    // With no length, or before the job has begun, a range of 0..0 shows a busy bar with no text.
    if (length == 0 || !job_.begun) {
        progressText_->clear();
        progress_->setRange(0, 0);  // busy: the station is being talked to
        return;
    }
    // The text gets the count and the length; at count 512 of 2048 the bar stands at a quarter.
    progressText_->setText(Q(FormatText(Txt(p_.av.TxtList, kTxtProgress), {job_.count, length})));
    progress_->setRange(0, static_cast<int>(length));
    progress_->setValue(job_.count);
}

void ProgDeviceWindow::askStationParams() {
    StationBlock block{};
    // The dialog gets a copy of the first block.size() bytes of the image.
    std::copy_n(d_.image.data.begin(), block.size(), block.begin());
    paramsDialog_ = new StationParamsDialog(this, p_.av, block, parentWidget());
    // The dialog deletes itself when closed, so only the pointer here has to be cleared.
    paramsDialog_->setAttribute(Qt::WA_DeleteOnClose);
    connect(paramsDialog_, &QDialog::finished, this, [this](int) {
        // The result is read before the pointer is cleared, and the pointer is cleared before
        // step, which would return at once while it is set.
        const std::optional<StationBlock> result = paramsDialog_->result();
        paramsDialog_ = nullptr;
        ProgParamsEdited(d_, job_, result);
        step();
    });
    paramsDialog_->open();
}

void ProgDeviceWindow::cancel() {
    if (!running_) return;
    // The dialog is disconnected before closing so its finished handler does not pass a result to
    // the job or step it.
    if (paramsDialog_) {
        StationParamsDialog* dialog = paramsDialog_;
        paramsDialog_ = nullptr;
        dialog->disconnect(this);
        dialog->close();
    }
    // The job is cancelled and then stepped at once so its end is handled without waiting for the
    // timer.
    CancelProgJob(p_, d_, job_);
    step();
}

void ProgDeviceWindow::reject() {
    // Closing stops a running command first, so the line is left as found.
    cancel();
    // When no command runs, cancel returns at once and the dialog simply closes.
    QDialog::reject();
}

}  // namespace vt8::ui
