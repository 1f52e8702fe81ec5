/*
 * Runs the general parameters dialog on a copy holding the parameters and the data directory. It
 * offers four choice lists, three range-checked number fields and a directory line with a browse
 * button. OK validates the fields first, then the directory, offering to create a missing one
 * through the host's question. Only after both pass is the copy written. GeneralParametersCommand
 * hands a confirmed copy to ApplyGeneralParameters. On Cancel it only requests a plain rebuild.
 */
#include "ui/general/general_parameters_dialog.h"

#include <QComboBox>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <filesystem>
#include <system_error>

#include "core/app/general_field_rules.h"
#include "core/app/view_kind.h"
#include "ui/common/catalogue_controls.h"
#include "ui/general/dialog_buttons.h"
#include "ui/common/qt_text.h"
#include "ui/general/range_field.h"
#include "core/app/help_contexts.h"
#include "ui/help/help_window.h"

namespace vt8::ui {

namespace {

constexpr int kHelpContext = kHelpParameters;
constexpr int kTextCaption = 180;
constexpr int kTextProt = 182;
constexpr int kTextVka = 212;
constexpr int kTextDaAbg = 203;
constexpr int kTextUeb17 = 275;
constexpr int kTextMw8 = 194;
constexpr int kTextMw11 = 197;
constexpr int kTextMaxLog = 200;
constexpr int kTextDir = 568;
constexpr int kTextCreateDir = 567;
constexpr int kTextCannotCreate = 1491;

// Appends '/' when missing: "/data" becomes "/data/". An empty string stays empty, so
// checkDirectory can reject it.
std::string WithDelimiter(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// A stored value outside the list's items leaves the list without a selection. confirm would then
// store -1.
void Select(QComboBox* c, int index) { c->setCurrentIndex(index >= 0 && index < c->count() ? index : -1); }

}  // namespace

GeneralParametersDialog::GeneralParametersDialog(QWidget* mainWindow, Program& p, GeneralParamsEdit& edit)
    : FormDialog(mainWindow, p.av.TxtList), p_(p), edit_(edit), mainWindow_(mainWindow) {
    const TextList& t = p.av.TxtList;
    setWindowTitle(QTxt(t, kTextCaption));
    auto* grid = new QGridLayout;
    body()->addLayout(grid);
    int row = 0;
    // A list's label goes in column 0 and its combo spans columns 1 and 2. The row advances after
    // placement.
    const auto addList = [&](int text) {
        auto* label = new QLabel;
        auto* combo = new QComboBox;
        FillComboBox(combo, label, t, text);
        grid->addWidget(label, row, 0);
        grid->addWidget(combo, row++, 1, 1, 2);
        return combo;
    };
    // Fields take only column 1, matching the directory row, where column 2 holds the browse
    // button.
    const auto addField = [&](int text, RangeField* field) {
        auto* label = new QLabel;
        SetEntryLabel(label, field, t, text);
        checkEntry(field, field->rule(), p.av);
        grid->addWidget(label, row, 0);
        grid->addWidget(field, row++, 1);
        return field;
    };
    prot_ = addList(kTextProt);
    vka_ = addList(kTextVka);
    daabg_ = addList(kTextDaAbg);
    ueb17_ = addList(kTextUeb17);
    mw8_ = addField(kTextMw8, new RangeField(kRuleFullScale8));
    mw11_ = addField(kTextMw11, new RangeField(kRuleFullScale11));
    maxLog_ = addField(kTextMaxLog, new RangeField(kRuleLogSize, true));

    auto* dirLabel = new QLabel;
    dir_ = new QLineEdit;
    dir_->setObjectName(Q(std::string(kRuleDataDirectory.name)));
    dir_->setMaxLength(kRuleDataDirectory.chars);
    dir_->setMinimumWidth(dir_->fontMetrics().averageCharWidth() * 40);
    SetEntryLabel(dirLabel, dir_, t, kTextDir);
    auto* browseButton = new QPushButton(QStringLiteral("..."));
    SetHint(browseButton, kGeneralHint);
    grid->addWidget(dirLabel, row, 0);
    grid->addWidget(dir_, row, 1);
    grid->addWidget(browseButton, row++, 2);
    grid->setColumnStretch(1, 1);

    const DialogButtons buttons = AddDialogButtons(body(), t);
    ok_ = buttons.ok;
    cancel_ = buttons.cancel;
    ConnectHelp(this, buttons.help, p.av, kHelpContext);

    Select(prot_, edit.ap.prot);
    Select(vka_, edit.ap.vka);
    Select(daabg_, edit.ap.daabg);
    Select(ueb17_, edit.ap.ueb17);
    mw8_->setValue(edit.ap.mwbits8);
    mw11_->setValue(edit.ap.mwbits11);
    maxLog_->setValue(edit.ap.maxlog);
    dir_->setText(Q(edit.dataDir));

    connect(ok_, &QPushButton::clicked, this, &GeneralParametersDialog::confirm);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    connect(browseButton, &QPushButton::clicked, this, &GeneralParametersDialog::browse);
    watchControls();
    restoreFocus(edit.ap.ilo);
}

// The property is read before the base showEvent, so only the first showing positions the dialog.
// It is moved so its right edge meets the main window's right edge, lowered by twice the toolbar's
// height, or by none without a toolbar.
void GeneralParametersDialog::showEvent(QShowEvent* e) {
    const bool first = !property("vt8placed").toBool();
    FormDialog::showEvent(e);
    if (!first || !mainWindow_) return;
    setProperty("vt8placed", true);
    const QRect main = mainWindow_->frameGeometry();
    const QToolBar* bar = mainWindow_->findChild<QToolBar*>();
    const int barHeight = bar ? bar->height() : 0;
    move(main.left() + main.width() - frameGeometry().width(), main.top() + 2 * barHeight);
}

// The trimmed text with a trailing '/' is written to dir even when the check fails. Filesystem
// errors go to ec instead of throwing. A missing directory is offered for creation only when a
// host exists to ask. On any failure the directory line takes focus with its text selected.
bool GeneralParametersDialog::checkDirectory(std::string& dir) {
    dir = WithDelimiter(S(dir_->text().trimmed()));
    std::error_code ec;
    bool ok = !dir.empty() && std::filesystem::is_directory(dir, ec);
    if (!ok && !dir.empty() && p_.host &&
        p_.host->notice(Txt(p_.av.TxtList, kTextCreateDir), NoticeSymbol::Question, NoticeButtons::YesNo) ==
            NoticeAnswer::Yes) {
        std::filesystem::create_directories(dir, ec);
        ok = std::filesystem::is_directory(dir, ec);
        if (!ok)
            p_.host->notice(Txt(p_.av.TxtList, kTextCannotCreate) + "\n" + dir, NoticeSymbol::Error,
                            NoticeButtons::Ok);
    }
    if (!ok) {
        dir_->setFocus(Qt::OtherFocusReason);
        dir_->selectAll();
    }
    return ok;
}

void GeneralParametersDialog::confirm() {
    int mw8 = 0, mw11 = 0, maxlog = 0;
    std::string dir;
    // The directory is checked, and may be created, only once every other entry is valid.
    if (!entriesValid() || !checkDirectory(dir)) return;
    mw8_->value(mw8);
    mw11_->value(mw11);
    maxLog_->value(maxlog);
    T_AllgPar& ap = edit_.ap;
    ap.ilo = focusIndex();
    ap.prot = prot_->currentIndex();
    ap.vka = vka_->currentIndex();
    ap.daabg = daabg_->currentIndex();
    ap.ueb17 = ueb17_->currentIndex();
    ap.mwbits8 = mw8;
    ap.mwbits11 = mw11;
    ap.maxlog = maxlog;
    edit_.dataDir = dir;
    accept();
}

void GeneralParametersDialog::browse() {
    // A cancelled folder chooser returns an empty string and leaves the line as it was.
    const QString chosen = QFileDialog::getExistingDirectory(this, QString(), dir_->text(), QFileDialog::ShowDirsOnly);
    if (!chosen.isEmpty()) dir_->setText(Q(WithDelimiter(S(chosen))));
}

// The dialog edits a copy, so Cancel leaves p.ap and the data directory unchanged. On OK no
// rebuild is requested here; applying the copy is left to ApplyGeneralParameters, which also fills
// outcome.tool.
GeneralParametersOutcome GeneralParametersCommand(QWidget* mainWindow, Program& p, SettingsStorage& storage) {
    GeneralParamsEdit edit{p.ap, p.av.DataDir};
    GeneralParametersOutcome outcome;
    {
        GeneralParametersDialog d(mainWindow, p, edit);
        outcome.confirmed = d.exec() == QDialog::Accepted;
    }
    if (!outcome.confirmed) {
        RequestRebuild(p, kRebuildPlain);
        return outcome;
    }
    outcome.result = ApplyGeneralParameters(p, edit, storage, outcome.tool);
    return outcome;
}

}  // namespace vt8::ui
