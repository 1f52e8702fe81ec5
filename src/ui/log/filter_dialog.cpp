/*
 * Runs the output or log filter dialog on a private copy f_ of a T_Filter. The constructor builds
 * the time span rows, the status, direction and data kind check lists and the four criterion rows,
 * then fill() copies f_ into them. readBack() checks every value field against FilterRowHighest
 * and only then writes all controls into f_ and normalises it. accept, saveTo and chooseSave all
 * go through it, so one bad value blocks OK and saving alike. Reset and a successful load replace
 * f_ and refill the controls, and EditFilter copies f_ back to the caller only on OK.
 */
#include "ui/log/filter_dialog.h"

#include <QCheckBox>
#include <QDateTime>
#include <QComboBox>
#include <QDateEdit>
#include <QEvent>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <algorithm>

#include "core/app/program.h"
#include "core/foundation/tdatetime.h"
#include "core/log/filter.h"
#include "core/log/filter_edit.h"
#include "core/log/filter_file.h"
#include "core/log/log_reader.h"
#include "core/log/log_store.h"
#include "ui/common/catalogue_controls.h"
#include "ui/common/qt_text.h"
#include "ui/common/file_filter.h"
#include "core/app/help_contexts.h"
#include "ui/help/help_window.h"

namespace vt8::ui {

namespace {

constexpr int kOutputCaption = 692;
constexpr int kLogCaption = 693;
constexpr int kFromText = 704;
constexpr int kToText = 705;
constexpr int kStatusLabel = 706;
constexpr int kDirectionLabel = 707;
constexpr int kDataKindLabel = 708;
constexpr int kFirstRowLabel = 709;
constexpr int kRowLabelBase = 703;  // + the row's kind
constexpr int kModeList = 694;
constexpr int kCompareList = 699;
constexpr int kStatusList = 878;
constexpr int kDirectionList = 879;
constexpr int kDataKindList = 880;
constexpr int kOkText = 676;
constexpr int kCancelText = 677;
constexpr int kHelpText = 678;
constexpr int kResetText = 679;
constexpr int kLoadSaveText = 763;  // + index: load, save
constexpr int kFilterExtension = 766;
constexpr int kFilterFileFilter = 765;
constexpr int kTimeHint = 823;
constexpr int kDateHint = 826;
constexpr int kHighestText = 1209;
constexpr int kHighestEnd = 0;
constexpr int kCannotWriteText = 1460;
constexpr int kValue1Text = 1463;
constexpr int kValue2Text = 1464;
constexpr int kFileButtonText = 1465;
constexpr int kFileButtonHint = 1466;

// Splits the stored value into a day number and milliseconds into that day, then turns the day
// number into year, month and day for Qt.
QDateTime ToQt(TDateTime t) {
    int32_t day = 0;
    int32_t ms = 0;
    DecodeDateTime(t, day, ms);
    int y = 0, m = 0, d = 0;
    DateOfDay(day, y, m, d);
    return QDateTime(QDate(y, m, d), QTime::fromMSecsSinceStartOfDay(ms));
}

// The inverse of ToQt: the time contributes its milliseconds since the start of the day.
TDateTime FromQt(const QDate& d, const QTime& t) {
    return MakeDateTime(d.year(), d.month(), d.day(), t.msecsSinceStartOfDay());
}

// Bit i sets item i; for example, mask 5 checks items 0 and 2 and clears the rest.
void SetMask(QListWidget* l, int32_t mask) {
    for (int i = 0; i < l->count(); ++i) l->item(i)->setCheckState(mask >> i & 1 ? Qt::Checked : Qt::Unchecked);
}

// Stops at 31 items so that 1 << i stays inside a positive int32_t.
int32_t MaskOf(const QListWidget* l) {
    int32_t mask = 0;
    for (int i = 0; i < l->count() && i < 31; ++i)
        if (l->item(i)->checkState() == Qt::Checked) mask |= 1 << i;
    return mask;
}

QListWidget* CheckList(const TextList& t, int n) {
    auto* l = new QListWidget;
    FillCheckList(l, t, n);
    // As tall as its items, no scrolling for four short entries.
    l->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    l->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    l->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return l;
}

}  // namespace

FilterDialog::FilterDialog(QWidget* mainWindow, Program& p, bool logFilter, const T_Filter& f)
    : FormDialog(mainWindow, p.av.TxtList), p_(p), f_(f) {
    const TextList& t = p.av.TxtList;
    setWindowTitle(QTxt(t, logFilter ? kLogCaption : kOutputCaption));
    // Language 0 shows dates as day.month.year with dots; any other language uses slashes.
    const bool german = p.einst.sprache == 0;

    // The time span.
    auto* span = new QGridLayout;
    // Creates one span row and stores its check box, date and time controls in the members passed
    // by reference.
    auto timeRow = [&](int r, int text, QCheckBox*& box, QDateEdit*& date, QTimeEdit*& time) {
        box = new QCheckBox;
        SetButtonText(box, t, text);
        date = new QDateEdit;
        date->setDisplayFormat(german ? "dd.MM.yyyy" : "dd/MM/yyyy");
        SetHint(date, kDateHint);
        time = new QTimeEdit;
        time->setDisplayFormat("HH:mm:ss");
        SetHint(time, kTimeHint);
        span->addWidget(box, r, 0);
        span->addWidget(date, r, 1);
        span->addWidget(time, r, 2);
    };
    timeRow(0, kFromText, fromBox, fromDate, fromTime);
    timeRow(1, kToText, toBox, toDate, toTime);
    span->setColumnStretch(3, 1);
    body()->addLayout(span);

    // Status, direction, data kind.
    auto* lists = new QGridLayout;
    status = CheckList(t, kStatusList);
    direction = CheckList(t, kDirectionList);
    dataKind = CheckList(t, kDataKindList);
    const int listLabels[] = {kStatusLabel, kDirectionLabel, kDataKindLabel};
    QListWidget* listWidgets[] = {status, direction, dataKind};
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel;
        SetLabelText(l, t, listLabels[i]);
        l->setBuddy(listWidgets[i]);
        lists->addWidget(l, 0, i);
        // Aligned to the top so that a shorter list does not sit lower than its neighbours.
        lists->addWidget(listWidgets[i], 1, i, Qt::AlignTop);
    }
    body()->addLayout(lists);

    // The criterion rows: number, length, station, telegram number.
    auto* grid = new QGridLayout;
    auto* modeHead = new QLabel;
    auto* cmpHead = new QLabel;
    auto* v1Head = new QLabel;
    auto* v2Head = new QLabel;
    SetLabelText(v1Head, t, kValue1Text);
    SetLabelText(v2Head, t, kValue2Text);
    grid->addWidget(modeHead, 0, 1);
    grid->addWidget(v1Head, 0, 2);
    grid->addWidget(cmpHead, 0, 3);
    grid->addWidget(v2Head, 0, 4);
    for (int r = 0; r < 4; ++r) {
        Row& row = rows[r];
        auto* label = new QLabel;
        // Row 0 has its own label; rows 1 to 3 use kRowLabelBase + 6 + r, so row 1 gets 703 + 6 +
        // 1 = 710 and row 3 gets 712.
        SetLabelText(label, t, r == 0 ? kFirstRowLabel : kRowLabelBase + 6 + r);
        row.mode = new QComboBox;
        row.cmp = new QComboBox;
        // Only row 0 hands over the mode and compare headings, which sit above the first row.
        FillComboBox(row.mode, r == 0 ? modeHead : nullptr, t, kModeList);
        FillComboBox(row.cmp, r == 0 ? cmpHead : nullptr, t, kCompareList);
        label->setBuddy(row.mode);
        row.w1 = new QLineEdit;
        row.w2 = new QLineEdit;
        for (QLineEdit* e : {row.w1, row.w2}) {
            e->setTextMargins(5, 0, 0, 0);
            e->setAlignment(Qt::AlignRight);
            // Wide enough for the largest int32_t, the highest value a field can hold after
            // readBack.
            e->setMinimumWidth(e->fontMetrics().horizontalAdvance("2147483647") + 20);
        }
        grid->addWidget(label, r + 1, 0);
        grid->addWidget(row.mode, r + 1, 1);
        grid->addWidget(row.w1, r + 1, 2);
        grid->addWidget(row.cmp, r + 1, 3);
        grid->addWidget(row.w2, r + 1, 4);
    }
    body()->addLayout(grid);

    // Buttons, a little apart from the rows.
    body()->addSpacing(fontMetrics().height() / 2);
    auto* buttons = new QHBoxLayout;
    ok = new QPushButton;
    cancel = new QPushButton;
    help = new QPushButton;
    reset = new QPushButton;
    fileButton = new QPushButton;
    SetButtonText(ok, t, kOkText);
    SetButtonText(cancel, t, kCancelText);
    SetButtonText(help, t, kHelpText);
    SetButtonText(reset, t, kResetText);
    SetButtonText(fileButton, t, kFileButtonText);
    SetHint(fileButton, kFileButtonHint);
    ConnectHelp(this, help, p.av, logFilter ? kHelpLogFilter : kHelpOutputFilter);
    ok->setDefault(true);
    buttons->addWidget(fileButton);
    buttons->addStretch(1);
    for (QPushButton* b : {ok, cancel, help, reset}) buttons->addWidget(b);
    body()->addLayout(buttons);

    // The load and save menu opens two ways: by a right click anywhere in the dialog, or below the
    // file button.
    loadSave = new QMenu(this);
    QAction* load = loadSave->addAction(QTxt(t, kLoadSaveText));
    QAction* save = loadSave->addAction(QTxt(t, kLoadSaveText + 1));
    connect(load, &QAction::triggered, this, &FilterDialog::chooseLoad);
    connect(save, &QAction::triggered, this, &FilterDialog::chooseSave);
    setContextMenuPolicy(Qt::CustomContextMenu);
    connect(this, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { loadSave->popup(mapToGlobal(at)); });
    connect(fileButton, &QPushButton::clicked, this,
            [this] { loadSave->popup(fileButton->mapToGlobal(QPoint(0, fileButton->height()))); });

    connect(ok, &QPushButton::clicked, this, &FilterDialog::accept);
    connect(cancel, &QPushButton::clicked, this, &FilterDialog::reject);
    connect(reset, &QPushButton::clicked, this, &FilterDialog::resetFilter);

    // Controls get their values before watchControls, and restoreFocus gets the focus index that
    // readBack last stored in f_.ilo.
    fill();
    watchControls();
    restoreFocus(f_.ilo);
}

void FilterDialog::fill() {
    const T_Filter& f = f_;
    const int64_t count = LogEntryCount(p_.log);
    for (int r = 0; r < 4; ++r) {
        const T_FilterZeile& z = f.zl[r];
        Row& row = rows[r];
        // Clamping keeps stored indexes inside the lists; a mode of 9 in a list of 5 entries
        // selects entry 4.
        row.mode->setCurrentIndex(std::clamp(z.modus, 0, row.mode->count() - 1));
        row.cmp->setCurrentIndex(std::clamp(z.vgl, 0, row.cmp->count() - 1));
        // An unused number row offers the whole log.
        const bool wholeLog = r == 0 && z.modus == 0;
        row.w1->setText(QString::number(wholeLog ? 1 : z.w1));
        // An entry count above the int32_t range shows as 2147483647, and a negative count shows
        // as 0.
        row.w2->setText(QString::number(wholeLog ? std::clamp<int64_t>(count, 0, 2147483647) : z.w2));
    }
    const T_LogState& st = p_.log.st;
    // A log with no recorded times, where the value is 0, falls back to the current log time.
    const TDateTime low = st.lowTime != 0 ? st.lowTime : LogTimeNow(p_);
    const TDateTime high = st.newTime != 0 ? st.newTime : LogTimeNow(p_);
    // A disabled bound shows the log's range, not the stored value, so switching it on starts from
    // the log's oldest or newest time.
    const QDateTime from = ToQt(f.vonein ? f.von : low);
    const QDateTime to = ToQt(f.bisein ? f.bis : high);
    fromBox->setChecked(f.vonein != 0);
    toBox->setChecked(f.bisein != 0);
    fromDate->setDate(from.date());
    fromTime->setTime(from.time());
    toDate->setDate(to.date());
    toTime->setTime(to.time());
    // The status list keeps bit 0 for okein and bit 1 for errein; with both set the mask is 3.
    SetMask(status, (f.okein ? 1 : 0) | (f.errein ? 2 : 0));
    SetMask(direction, f.ekmsk);
    SetMask(dataKind, f.damsk);
}

bool FilterDialog::readBack() {
    // Values are collected here first, so f_ stays untouched when any field fails.
    int32_t values[4][2]{};
    for (int r = 0; r < 4; ++r) {
        const int32_t highest = FilterRowHighest(p_.av, r);
        QLineEdit* fields[] = {rows[r].w1, rows[r].w2};
        for (int i = 0; i < 2; ++i) {
            bool number = false;
            const qlonglong v = fields[i]->text().trimmed().toLongLong(&number);
            // Empty text, text that is not a number, negative values and values above the row's
            // highest all fail; with a highest of 100, "101" is refused.
            if (!number || v < 0 || v > highest) {
                fields[i]->setFocus(Qt::OtherFocusReason);
                fields[i]->selectAll();
                hintBar()->showMessage(QTxt(p_.av.TxtList, kHighestText) + QString::number(highest) +
                                       QTxt(p_.av.TxtList, kHighestEnd));
                return false;
            }
            values[r][i] = static_cast<int32_t>(v);
        }
    }
    T_Filter& f = f_;
    for (int r = 0; r < 4; ++r) {
        f.zl[r].modus = rows[r].mode->currentIndex();
        f.zl[r].vgl = rows[r].cmp->currentIndex();
        f.zl[r].w1 = values[r][0];
        f.zl[r].w2 = values[r][1];
    }
    // Both bounds are stored even when disabled, so the dates shown are kept for later.
    f.vonein = fromBox->isChecked() ? 1 : 0;
    f.bisein = toBox->isChecked() ? 1 : 0;
    f.von = FromQt(fromDate->date(), fromTime->time());
    f.bis = FromQt(toDate->date(), toTime->time());
    const int32_t st = MaskOf(status);
    f.okein = st & 1 ? 1 : 0;
    f.errein = st & 2 ? 1 : 0;
    f.ekmsk = MaskOf(direction);
    f.damsk = MaskOf(dataKind);
    // Saved so the constructor's restoreFocus can return to the same control next time.
    f.ilo = focusIndex();
    NormaliseFilter(f);
    return true;
}

void FilterDialog::accept() {
    if (readBack()) FormDialog::accept();
}

void FilterDialog::resetFilter() {
    ResetFilter(f_);
    fill();
}

void FilterDialog::loadFrom(const std::string& path) {
    // The controls are refilled only when LoadFilterFile reports Ok.
    if (LoadFilterFile(path, f_) == FilterFileResult::Ok) fill();
}

bool FilterDialog::saveTo(const std::string& path) {
    if (!readBack()) return false;
    if (SaveFilterFile(path, f_)) return true;
    // A failed write brings up a notice only when a host is set; false is returned either way.
    if (p_.host) p_.host->notice(Txt(p_.av.TxtList, kCannotWriteText), NoticeSymbol::Error, NoticeButtons::Ok);
    return false;
}

void FilterDialog::chooseLoad() {
    const TextList& t = p_.av.TxtList;
    // The file dialog starts in the data directory's "Filter" folder, filtered by the catalogue's
    // file filter.
    QFileDialog d(this, QTxt(t, kLoadSaveText), Q(p_.av.DataDir + "Filter"), QtFileFilter(Txt(t, kFilterFileFilter)));
    d.setAcceptMode(QFileDialog::AcceptOpen);
    d.setFileMode(QFileDialog::ExistingFile);
    d.setDefaultSuffix(QTxt(t, kFilterExtension));
    // ExistingFile mode means only a file that already exists can be chosen for loading.
    if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty()) loadFrom(S(d.selectedFiles().front()));
}

void FilterDialog::chooseSave() {
    // The fields are checked before a file is asked for.
    if (!readBack()) return;
    const TextList& t = p_.av.TxtList;
    QFileDialog d(this, QTxt(t, kLoadSaveText + 1), Q(p_.av.DataDir + "Filter"),
                  QtFileFilter(Txt(t, kFilterFileFilter)));
    d.setAcceptMode(QFileDialog::AcceptSave);
    d.setDefaultSuffix(QTxt(t, kFilterExtension));
    if (d.exec() == QDialog::Accepted && !d.selectedFiles().isEmpty()) saveTo(S(d.selectedFiles().front()));
}

bool FilterDialog::eventFilter(QObject* watched, QEvent* event) {
    // The base class handles the event first, and its result is returned unchanged; the hint is
    // only added on top.
    const bool handled = FormDialog::eventFilter(watched, event);
    if (event->type() == QEvent::FocusIn) {
        // A value field shows the highest value it accepts.
        for (int r = 0; r < 4; ++r)
            if (watched == rows[r].w1 || watched == rows[r].w2)
                hintBar()->showMessage(QTxt(p_.av.TxtList, kHighestText) +
                                       QString::number(FilterRowHighest(p_.av, r)) +
                                       QTxt(p_.av.TxtList, kHighestEnd));
    }
    return handled;
}

// The dialog works on its own copy, so `f` is left as it was on Cancel or close.
bool EditFilter(QWidget* mainWindow, Program& p, bool logFilter, T_Filter& f) {
    FilterDialog d(mainWindow, p, logFilter, f);
    if (d.exec() != QDialog::Accepted) return false;
    f = d.filter();
    return true;
}

}  // namespace vt8::ui
