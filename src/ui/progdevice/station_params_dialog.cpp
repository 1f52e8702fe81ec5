#include "ui/progdevice/station_params_dialog.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <cstdio>

#include "core/foundation/app_records.h"
#include "core/foundation/conversions.h"
#include "ui/common/catalogue_controls.h"
#include "ui/common/qt_text.h"
#include "core/app/help_contexts.h"
#include "ui/help/help_window.h"

namespace vt8::ui {

namespace {

constexpr int kHelpContext = kHelpParameters;
constexpr int kTxtCaption = 957;
constexpr int kTxtStation = 1030;
constexpr int kTxtReceiver = 1035;
constexpr int kTxtSender = 1036;
constexpr int kTxtBaud = 1037;
constexpr int kTxtModulation = 1039;
constexpr int kTxtHamming = 1041;
constexpr int kTxtTolerance = 1046;
constexpr int kTxtDf = 1048;
constexpr int kTxtCommandTime = 1052;
constexpr int kTxtCycleTime = 1054;
constexpr int kTxtStatusByte = 1056;
constexpr int kTxtSave = 1058;
constexpr int kTxtCancel = 677;
constexpr int kTxtHelp = 678;

QString OneDecimal(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", v);
    return QString::fromLatin1(buf);
}

// What no field can hold: out of every range.
constexpr int32_t kNoNumber = -1;

int32_t IntOf(const QLineEdit* e) { return ParseInt(S(e->text().trimmed())).value_or(kNoNumber); }

double DecimalOf(const QLineEdit* e) {
    QString t = e->text().trimmed();
    t.replace(',', '.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? v : kNoNumber;
}

}  // namespace

StationParamsDialog::StationParamsDialog(QWidget* mainWindow, const T_AllgVar& av, const StationBlock& block)
    : FormDialog(mainWindow, av.TxtList), av_(av), start_(StationParamsFromBlock(av, block)) {
    const TextList& t = av.TxtList;
    setWindowTitle(QTxt(t, kTxtCaption));
    auto* grid = new QGridLayout;
    body()->addLayout(grid);

    QLineEdit* station = addField(grid, 0, 1, "sfStation", kTxtStation);
    type_ = new QLabel(Q(StationTypeText(t, block[9])));
    grid->addWidget(type_, 0, 2);
    auto* receiver = new QLabel(QTxt(t, kTxtReceiver));
    auto* sender = new QLabel(QTxt(t, kTxtSender));
    receiver->setObjectName("lblEmpf");
    sender->setObjectName("lblSend");
    grid->addWidget(receiver, 1, 1);
    grid->addWidget(sender, 1, 2);
    addField(grid, 2, 1, "sfEBaud", kTxtBaud);
    addField(grid, 2, 2, "sfSBaud", kTxtBaud);
    addField(grid, 3, 1, "sfEMv", kTxtModulation);
    addField(grid, 3, 2, "sfSMv", kTxtModulation);
    addList(grid, 4, 1, "cbEHamm", kTxtHamming);
    addList(grid, 4, 2, "cbSHamm", kTxtHamming);
    addField(grid, 5, 1, "sfTol", kTxtTolerance);
    addList(grid, 6, 1, "cbDf", kTxtDf);
    addField(grid, 7, 1, "sfKUeb", kTxtCommandTime);
    addField(grid, 8, 1, "sfZUeb", kTxtCycleTime);
    QLineEdit* sByte = addField(grid, 9, 1, "sfSByte", kTxtStatusByte);
    sByte->setMaxLength(8);

    station->setText(QString::number(start_.station));
    field("sfEBaud")->setText(QString::number(start_.eBaud));
    field("sfSBaud")->setText(QString::number(start_.sBaud));
    field("sfEMv")->setText(OneDecimal(start_.eMv));
    field("sfSMv")->setText(OneDecimal(start_.sMv));
    field("sfTol")->setText(QString::number(start_.tol));
    field("sfKUeb")->setText(OneDecimal(start_.kUeb));
    field("sfZUeb")->setText(OneDecimal(start_.zUeb));
    sByte->setText(Q(start_.sByte));
    list("cbEHamm")->setCurrentIndex(start_.eHamm);
    list("cbSHamm")->setCurrentIndex(start_.sHamm);
    list("cbDf")->setCurrentIndex(start_.df);
    connect(sByte, &QLineEdit::editingFinished, this, &StationParamsDialog::statusByteLeft);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    auto* ok = new QPushButton;
    ok->setObjectName("btnOK");
    SetButtonText(ok, t, kTxtSave);
    auto* cancel = new QPushButton;
    cancel->setObjectName("btnCancel");
    SetButtonText(cancel, t, kTxtCancel);
    auto* help = new QPushButton;
    help->setObjectName("btnHelp");
    SetButtonText(help, t, kTxtHelp);
    ConnectHelp(this, help, av_, kHelpContext);
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    body()->addLayout(buttons);
    connect(ok, &QPushButton::clicked, this, &StationParamsDialog::tryAccept);
    connect(cancel, &QPushButton::clicked, this, &QDialog::reject);
    watchControls();
}

QLineEdit* StationParamsDialog::addField(QGridLayout* grid, int row, int column, const char* name, int text) {
    auto* e = new QLineEdit;
    e->setObjectName(name);
    if (column == 1) {
        auto* label = new QLabel;
        SetEntryLabel(label, e, av_.TxtList, text);
        grid->addWidget(label, row, 0);
    } else {
        SetHint(e, text + 1);
    }
    grid->addWidget(e, row, column);
    return e;
}

QComboBox* StationParamsDialog::addList(QGridLayout* grid, int row, int column, const char* name, int text) {
    auto* c = new QComboBox;
    c->setObjectName(name);
    QLabel label;
    auto* shown = new QLabel;
    FillComboBox(c, column == 1 ? shown : &label, av_.TxtList, text);
    if (column == 1) grid->addWidget(shown, row, 0);
    else delete shown;
    grid->addWidget(c, row, column);
    return c;
}

QLineEdit* StationParamsDialog::field(const char* name) const { return findChild<QLineEdit*>(name); }
QComboBox* StationParamsDialog::list(const char* name) const { return findChild<QComboBox*>(name); }

StationParams StationParamsDialog::values() const {
    StationParams v = start_;
    v.station = IntOf(field("sfStation"));
    v.eBaud = IntOf(field("sfEBaud"));
    v.sBaud = IntOf(field("sfSBaud"));
    v.eMv = DecimalOf(field("sfEMv"));
    v.sMv = DecimalOf(field("sfSMv"));
    v.tol = IntOf(field("sfTol"));
    v.kUeb = DecimalOf(field("sfKUeb"));
    v.zUeb = DecimalOf(field("sfZUeb"));
    v.sByte = S(field("sfSByte")->text().trimmed());
    v.eHamm = list("cbEHamm")->currentIndex();
    v.sHamm = list("cbSHamm")->currentIndex();
    v.df = list("cbDf")->currentIndex();
    return v;
}

void StationParamsDialog::statusByteLeft() {
    QLineEdit* e = field("sfSByte");
    e->setText(Q(StatusByteAfterExit(av_, S(e->text().trimmed()))));
    if (const std::optional<uint8_t> b = ReadStatusByte(av_, S(e->text()))) type_->setText(Q(StationTypeText(av_.TxtList, *b)));
}

void StationParamsDialog::tryAccept() {
    statusByteLeft();
    const StationParams v = values();
    const std::vector<std::string> bad = InvalidStationFields(av_, v);
    if (!bad.empty()) {
        // The first field that is wrong takes the focus; the dialog stays.
        if (QLineEdit* e = field(bad.front().c_str())) {
            e->setFocus();
            e->selectAll();
        }
        return;
    }
    result_ = StationBlockFromParams(av_, v);
    accept();
}

std::optional<StationBlock> EditStationParams(QWidget* parent, const T_AllgVar& av, const StationBlock& block) {
    StationParamsDialog d(parent, av, block);
    if (d.exec() != QDialog::Accepted) return std::nullopt;
    return d.result();
}

}  // namespace vt8::ui
