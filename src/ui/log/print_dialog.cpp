/*
 * Builds the print and export dialog and drives one output run from it. OK checks the target name,
 * creates a QtPrintTarget when printing, and opens the run with ExportStart. A zero-interval timer
 * then calls ExportStep until it reports the end, and finish closes the run with ExportFinish.
 * While running_ is set, the controls are locked, OK is hidden and Cancel only raises run_.cancel,
 * so the dialog closes only through finish. The chosen kind, printer and file index are written to
 * p.einst unless the run failed to write or create its file, and the constructor reads them back
 * next time.
 */
#include "ui/log/print_dialog.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QDir>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QVBoxLayout>
#include <algorithm>
#include <filesystem>

#include "core/app/program.h"
#include "ui/common/catalogue_controls.h"
#include "ui/common/qt_text.h"
#include "ui/log/print_target.h"
#include "core/app/help_contexts.h"
#include "ui/help/help_window.h"

namespace vt8::ui {

constexpr int kHelpContext = kHelpPrint;

namespace {

constexpr int kCaption = 1312;
constexpr int kKindCaption = 1313;
constexpr int kKindItems = 1314;
constexpr int kPrinterLabel = 1316;
constexpr int kFileLabel = 1317;
constexpr int kNote1 = 1319;
constexpr int kNote2 = 1320;
constexpr int kOkText = 676;
constexpr int kCancelText = 677;
constexpr int kHelpText = 678;
constexpr int kFileHint = 876;
constexpr int kRunningHint = 1190;
constexpr int kPdfItem = 1461;
constexpr int kCannotWrite = 1462;
// Point size given to the system's fixed-width font for printed pages and PDF files.
constexpr int kPrintPointSize = 10;

}  // namespace

// All controls are built before the last run's settings are restored, because the printer index is
// clamped against the filled printer list and the file index is checked against the freshly listed
// files.
PrintDialog::PrintDialog(QWidget* mainWindow, Program& p) : FormDialog(mainWindow, p.av.TxtList), p_(p) {
    const TextList& t = p.av.TxtList;
    setWindowTitle(QTxt(t, kCaption));

    note = new QLabel(QTxt(t, kNote1) + "\n" + QTxt(t, kNote2) + "\n" + Q(p.av.DataDir));
    note->setWordWrap(true);
    // Wide enough for the note's longest line, so that it breaks only at the data folder.
    for (int n : {kNote1, kNote2})
        note->setMinimumWidth(std::max(note->minimumWidth(), note->fontMetrics().horizontalAdvance(QTxt(t, n))));
    body()->addWidget(note);

    kindGroup = new QGroupBox(QTxt(t, kKindCaption));
    auto* kindLayout = new QVBoxLayout(kindGroup);
    auto* group = new QButtonGroup(this);
    const std::vector<std::string> items = CommaText(Txt(t, kKindItems));
    // There are always three buttons, whatever the catalogue text holds; if it has fewer comma
    // items, the rest get empty captions. Each button's id in the group is its index, which kind()
    // turns into the OutputKind.
    for (int i = 0; i < 3; ++i) {
        kinds[i] = new QRadioButton(i < static_cast<int>(items.size()) ? Q(items[i]) : QString());
        SetHint(kinds[i], kGeneralHint);
        group->addButton(kinds[i], i);
        kindLayout->addWidget(kinds[i]);
    }
    body()->addWidget(kindGroup);

    auto* grid = new QGridLayout;
    auto* printerLabel = new QLabel;
    auto* fileLabel = new QLabel;
    SetLabelText(printerLabel, t, kPrinterLabel);
    SetLabelText(fileLabel, t, kFileLabel);
    printers = new QComboBox;
    for (const QString& name : QPrinterInfo::availablePrinterNames()) printers->addItem(name, name);
    // The PDF entry is appended last with empty data, which pdfChosen and accept use to tell it
    // from a system printer; it also keeps count() at least 1 for the clamp below.
    printers->addItem(QTxt(t, kPdfItem), QString());
    SetHint(printers, kGeneralHint);
    file = new QComboBox;
    file->setEditable(true);
    // Typed names are not added as items, so the list holds only files found in the data folder.
    file->setInsertPolicy(QComboBox::NoInsert);
    file->setMinimumContentsLength(24);
    SetHint(file, kFileHint);
    printerLabel->setBuddy(printers);
    fileLabel->setBuddy(file);
    grid->addWidget(printerLabel, 0, 0);
    grid->addWidget(printers, 0, 1);
    grid->addWidget(fileLabel, 1, 0);
    grid->addWidget(file, 1, 1);
    grid->setColumnStretch(1, 1);
    body()->addLayout(grid);

    progress = new QProgressBar;
    progress->setRange(0, 100);
    progress->hide();
    body()->addWidget(progress);

    auto* buttons = new QHBoxLayout;
    ok = new QPushButton;
    cancel = new QPushButton;
    help = new QPushButton;
    SetButtonText(ok, t, kOkText);
    SetButtonText(cancel, t, kCancelText);
    SetButtonText(help, t, kHelpText);
    ConnectHelp(this, help, p.av, kHelpContext);
    ok->setDefault(true);
    buttons->addStretch(1);
    for (QPushButton* b : {ok, cancel, help}) buttons->addWidget(b);
    body()->addLayout(buttons);

    // The settings of the last run.
    kinds[std::clamp(p.einst.drausg, 0, 2)]->setChecked(true);
    // count() - 1 is at least 0 because the PDF item is always there; a stored index past a now
    // shorter printer list falls to the last entry, the PDF file.
    printers->setCurrentIndex(std::clamp(p.einst.drdrucker, 0, printers->count() - 1));
    listFiles();
    // The default name is set before the stored index is applied. A stored drdatei of -1 (the name
    // was not in the list), or one past the new list's end, leaves Log8 in the field.
    file->setEditText("Log8");
    if (p.einst.drdatei >= 0 && p.einst.drdatei < file->count()) file->setCurrentIndex(p.einst.drdatei);

    // Switching kind relists the files for its extension. clear() also empties the edit text, so
    // the typed name is saved first and put back afterwards.
    connect(group, &QButtonGroup::idClicked, this, [this] {
        const QString typed = file->currentText();
        listFiles();
        file->setEditText(typed);
    });
    connect(ok, &QPushButton::clicked, this, &PrintDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &PrintDialog::reject);
    connect(&timer_, &QTimer::timeout, this, &PrintDialog::step);
    // Interval 0 calls step whenever the event loop is idle, so the window repaints and Cancel is
    // handled between steps.
    timer_.setInterval(0);
    watchControls();
}

// A dialog destroyed in mid-run still closes the run with ExportFinish; the result is not kept.
PrintDialog::~PrintDialog() {
    if (running_) {
        timer_.stop();
        ExportFinish(p_, run_);
    }
}

// Returns the checked button's index as the OutputKind, and TextFile only when no button is
// checked.
OutputKind PrintDialog::kind() const {
    for (int i = 0; i < 3; ++i)
        if (kinds[i]->isChecked()) return static_cast<OutputKind>(i);
    return OutputKind::TextFile;
}

bool PrintDialog::pdfChosen() const {
    return kind() == OutputKind::Printer && printers->currentData().toString().isEmpty();
}

void PrintDialog::listFiles() {
    // Log files list *.lg8; text, printer and PDF output list *.txt. Only files are listed, sorted
    // by name.
    const QString mask = kind() == OutputKind::LogFile ? "*.lg8" : "*.txt";
    file->clear();
    file->addItems(QDir(Q(p_.av.DataDir)).entryList({mask}, QDir::Files, QDir::Name));
}

// The progress bar restarts at 0 both when a run starts and when it ends.
void PrintDialog::showRunning(bool on) {
    running_ = on;
    ok->setVisible(!on);
    kindGroup->setEnabled(!on);
    printers->setEnabled(!on);
    file->setEnabled(!on);
    progress->setVisible(on);
    progress->setValue(0);
    if (on) {
        SetHint(ok, kRunningHint);
        hintBar()->showMessage(QTxt(p_.av.TxtList, kRunningHint));
        cancel->setFocus();
    } else {
        SetHint(ok, kGeneralHint);
    }
}

void PrintDialog::accept() {
    // OK during a run is ignored, so a second run cannot start over run_.
    if (running_) return;
    const TextList& t = p_.av.TxtList;
    const OutputKind k = kind();
    path_.clear();
    QString printerName;
    if (k == OutputKind::Printer && !pdfChosen()) {
        printerName = printers->currentData().toString();
    } else {
        // A PDF file follows the text file's rules and takes its extension.
        const ExportName name =
            ExportTargetName(p_, S(file->currentText().trimmed()), k == OutputKind::LogFile ? k : OutputKind::TextFile);
        // A nonzero errorText is a catalogue text number for the notice; focus returns to the name
        // so it can be corrected.
        if (name.errorText != 0) {
            if (p_.host) p_.host->notice(Txt(t, name.errorText), NoticeSymbol::Error, NoticeButtons::Ok);
            file->setFocus();
            return;
        }
        path_ = name.path;
        // For example, a returned path ending in Log8.txt becomes Log8.pdf.
        if (k == OutputKind::Printer) path_ = std::filesystem::path(path_).replace_extension(".pdf").string();
    }
    // The controls are locked before ExportStart, so the choice cannot change while the run opens.
    showRunning(true);
    if (k == OutputKind::Printer) {
        QFont font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        font.setPointSize(kPrintPointSize);
        // A system printer leaves path_ empty, as outputPath promises; file kinds create no
        // target, and ExportStart receives null.
        target_ = std::make_unique<QtPrintTarget>(printerName, path_, font);
    }
    run_ = ExportRun{};
    // On a failed start the target is dropped and the controls are unlocked; the dialog stays open
    // for another choice.
    if (!ExportStart(p_, run_, path_, k, target_.get())) {
        result_ = run_.result;
        target_.reset();
        showRunning(false);
        if (p_.host) p_.host->notice(Txt(t, kCannotWrite), NoticeSymbol::Error, NoticeButtons::Ok);
        return;
    }
    timer_.start();
}

void PrintDialog::step() {
    // ExportStep returning false ends the run, whether it completed, was cancelled or failed;
    // finish tells these apart by their result.
    if (!ExportStep(p_, run_)) {
        finish();
        return;
    }
    progress->setValue(run_.percent);
}

void PrintDialog::finish() {
    timer_.stop();
    result_ = ExportFinish(p_, run_);
    target_.reset();
    showRunning(false);
    if (result_ == ExportResult::WriteFailed || result_ == ExportResult::CannotCreate) {
        // Nothing was written: the user may choose another target.
        if (p_.host) p_.host->notice(Txt(p_.av.TxtList, kCannotWrite), NoticeSymbol::Error, NoticeButtons::Ok);
        return;
    }
    // Settings are stored for every other result, a cancelled run included, and the dialog then
    // closes as accepted.
    p_.einst.drausg = static_cast<int32_t>(kind());
    p_.einst.drdrucker = printers->currentIndex();
    // findText gives -1 for a name not in the list, which the constructor treats as no stored
    // file.
    p_.einst.drdatei = file->findText(file->currentText());
    // The base accept is called directly: running_ is already false here, so this class's accept
    // would start a new run.
    FormDialog::accept();
}

void PrintDialog::reject() {
    if (running_) {
        // While running, Cancel only sets the flag that the next ExportStep call receives through
        // run_; the dialog stays open until finish.
        run_.cancel = true;
        return;
    }
    FormDialog::reject();
}

}  // namespace vt8::ui
