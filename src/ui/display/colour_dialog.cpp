/*
 * Builds the telegram colours and font size dialog over a caller's copy of the colour block, and
 * the owner-drawn list and sample widgets it uses. Each colour combo item i is painted in table
 * colour i + 1, both in its drop-down rows (through the delegate) and in its closed box. Every
 * pair has a sample that holds a reference to the same pair in the copied block. Changing a combo
 * writes the pair at once and repaints its sample. OK copies size, gap, colours and the focused
 * control into the block. ColoursCommand alone decides whether that copy replaces the program's
 * colours.
 */
#include "ui/display/colour_dialog.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QStylePainter>

#include "core/app/view_kind.h"
#include "core/display/colour_table.h"
#include "ui/common/catalogue_controls.h"
#include "ui/general/dialog_buttons.h"
#include "ui/common/qt_text.h"
#include "ui/display/table_colour.h"
#include "ui/general/range_field.h"
#include "core/app/help_contexts.h"
#include "ui/help/help_window.h"

namespace vt8::ui {

namespace {

constexpr int kHelpContext = kHelpColours;
constexpr int kTextCaption = 1080;
constexpr int kTextSize = 1081;
constexpr int kTextSizes = 1082;
constexpr int kTextSample = 1083;
constexpr int kTextFg = 1084;
constexpr int kTextHg = 1085;
constexpr int kTextGap = 1086;
// The sample text of pair i (0-based in the loop) is kTextSampleBase + 1 + i, so pair 0 takes
// 1088.
constexpr int kTextSampleBase = 1087;  // + the pair's number 1..6
constexpr int kTextFirstColour = 1095;
constexpr int kColourItems = 19;
constexpr int kSizeBlock = 6;
constexpr int kFirstSystemItem = 14;  // items 14..18: the desktop's colours
constexpr int kTextMargin = 2;

// Items drawn with white text: black and the dark desktop colours.
bool WhiteText(int item) { return item == 0 || item == 15 || item == 17 || item == 18; }

// Item i is drawn with table index i + 1: item 0 fills with colour 1. The text is inset by
// kTextMargin on both sides and centred vertically.
void DrawColourItem(QPainter& painter, const QRect& r, int item, const QString& text, const QPalette& palette) {
    painter.fillRect(r, TableColour(item + 1, palette));
    painter.setPen(ColourItemTextColour(item, palette));
    painter.drawText(r.adjusted(kTextMargin, 0, -kTextMargin, 0), Qt::AlignVCenter | Qt::AlignLeft, text);
}

// Paints every drop-down row in its own colour. A selected row keeps its fill and gets a 2-pixel
// outline in the highlight colour, so the colour stays visible. save/restore keeps the changed pen
// from leaking into the next row.
class ColourItemDelegate : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override {
        painter->save();
        DrawColourItem(*painter, option.rect, index.row(), index.data().toString(), option.palette);
        if (option.state & QStyle::State_Selected) {
            painter->setPen(QPen(option.palette.color(QPalette::Highlight), 2));
            painter->drawRect(option.rect.adjusted(1, 1, -1, -1));
        }
        painter->restore();
    }
};

}  // namespace

// Items from kFirstSystemItem on take white text when their drawn colour's lightness is below 128
// and black otherwise. Earlier items use the fixed WhiteText list.
QColor ColourItemTextColour(int item, const QPalette& palette) {
    // The desktop's colours change with the theme: their text takes the
    // contrast to the colour actually drawn.
    if (item >= kFirstSystemItem) return TableColour(item + 1, palette).lightness() < 128 ? Qt::white : Qt::black;
    return WhiteText(item) ? Qt::white : Qt::black;
}

ColourCombo::ColourCombo(const TextList& t) {
    for (int i = 0; i < kColourItems; ++i) addItem(QStringLiteral(" ") + QTxt(t, kTextFirstColour + i));
    setItemDelegate(new ColourItemDelegate(this));
    SetHint(this, kGeneralHint);
}

// Clearing currentText lets the style draw the frame and arrow without text. The edit field is
// then overpainted with the current item's colour and text. With no selection (-1) the box stays
// plain.
void ColourCombo::paintEvent(QPaintEvent*) {
    QStylePainter painter(this);
    QStyleOptionComboBox opt;
    initStyleOption(&opt);
    opt.currentText.clear();
    painter.drawComplexControl(QStyle::CC_ComboBox, opt);
    const int item = currentIndex();
    if (item < 0) return;
    const QRect r = style()->subControlRect(QStyle::CC_ComboBox, &opt, QStyle::SC_ComboBoxEditField, this);
    DrawColourItem(painter, r, item, itemText(item), palette());
}

ColourSample::ColourSample(const QString& text, const T_FarbIndex& pair) : text_(text), pair_(pair) {
    setFrameShape(QFrame::StyledPanel);
    setMinimumWidth(fontMetrics().horizontalAdvance(text) + 4 * kTextMargin + 2 * frameWidth());
    setMinimumHeight(fontMetrics().height() + 2 * kTextMargin + 2 * frameWidth());
}

// The painter lives in its own scope so it has ended before QFrame::paintEvent opens one on the
// same widget. The frame is drawn over the fill. Colours are read from pair_ at every paint, so an
// update() after the pair changes shows the new colours.
void ColourSample::paintEvent(QPaintEvent* e) {
    {
        QPainter painter(this);
        const QRect r = contentsRect();
        painter.fillRect(r, PairBackground(pair_, palette()));
        painter.setPen(PairForeground(pair_, palette()));
        painter.drawText(r.adjusted(kTextMargin, kTextMargin, 0, 0), Qt::AlignTop | Qt::AlignLeft, text_);
    }
    QFrame::paintEvent(e);
}

// Searches the comma text for the size's digits. Found at offset 12, position is 13 and the item
// 13 / 6 = 2. Found at offset 0, the item is 1 / 6 = 0. Not found, position is 0, which selects
// item 0.
int FontSizeItem(const std::string& sizes, int size) {
    const size_t at = sizes.find(std::to_string(size));
    const int position = at == std::string::npos ? 0 : static_cast<int>(at) + 1;
    return position / kSizeBlock;
}

ColourDialog::ColourDialog(QWidget* mainWindow, Program& p, T_FarbBlock& block)
    : FormDialog(mainWindow, p.av.TxtList), p_(p), block_(block) {
    const TextList& t = p.av.TxtList;
    setWindowTitle(QTxt(t, kTextCaption));

    auto* top = new QHBoxLayout;
    auto* sizeLabel = new QLabel;
    SetLabelText(sizeLabel, t, kTextSize);
    size_ = new QComboBox;
    for (const std::string& s : CommaText(Txt(t, kTextSizes))) size_->addItem(Q(s));
    SetHint(size_, kGeneralHint);
    sizeLabel->setBuddy(size_);
    const int sizeItem = FontSizeItem(Txt(t, kTextSizes), block.groesse);
    // A block beyond the list's last item leaves the list without a selection. confirm then keeps
    // the stored size.
    size_->setCurrentIndex(sizeItem < size_->count() ? sizeItem : -1);
    auto* gapLabel = new QLabel;
    gap_ = new RangeField(kRuleLineGap);
    SetEntryLabel(gapLabel, gap_, t, kTextGap);
    checkEntry(gap_, kRuleLineGap, p.av);
    gap_->setValue(block.leerzl);
    gap_->setMaximumWidth(gap_->fontMetrics().horizontalAdvance(QStringLiteral("0000000")) + 20);
    top->addWidget(sizeLabel);
    top->addWidget(size_);
    top->addSpacing(size_->fontMetrics().averageCharWidth() * 3);
    top->addWidget(gapLabel);
    top->addWidget(gap_);
    top->addStretch(1);
    body()->addLayout(top);

    auto* grid = new QGridLayout;
    auto* sampleLabel = new QLabel;
    auto* fgLabel = new QLabel;
    auto* hgLabel = new QLabel;
    SetLabelText(sampleLabel, t, kTextSample);
    SetLabelText(fgLabel, t, kTextFg);
    SetLabelText(hgLabel, t, kTextHg);
    grid->addWidget(sampleLabel, 0, 0);
    grid->addWidget(fgLabel, 0, 1);
    grid->addWidget(hgLabel, 0, 2);
    // Each pair's combos start from the stored index minus one. They are connected only after
    // that, so the initial setCurrentIndex calls do not write back into the pair.
    for (int i = 0; i < kColourPairs; ++i) {
        T_FarbIndex* pair = &block_.fi[i];
        samples_[i] = new ColourSample(QTxt(t, kTextSampleBase + 1 + i), *pair);
        fg_[i] = new ColourCombo(t);
        hg_[i] = new ColourCombo(t);
        // A stored index outside the items (0, or a damaged file's) selects nothing.
        fg_[i]->setCurrentIndex(pair->fg >= 1 && pair->fg <= kColourItems ? pair->fg - 1 : -1);
        hg_[i]->setCurrentIndex(pair->hg >= 1 && pair->hg <= kColourItems ? pair->hg - 1 : -1);
        ColourSample* sample = samples_[i];
        // The pair written here is the same one the sample references. Editing the copy gives a
        // live preview, and Cancel discards it because the program's block is untouched. With no
        // selection, item -1 stores 0.
        connect(fg_[i], &QComboBox::currentIndexChanged, this, [pair, sample](int item) {
            pair->fg = static_cast<uint8_t>(item + 1);
            sample->update();
        });
        connect(hg_[i], &QComboBox::currentIndexChanged, this, [pair, sample](int item) {
            pair->hg = static_cast<uint8_t>(item + 1);
            sample->update();
        });
        grid->addWidget(samples_[i], i + 1, 0);
        grid->addWidget(fg_[i], i + 1, 1);
        grid->addWidget(hg_[i], i + 1, 2);
    }
    grid->setColumnStretch(0, 1);
    body()->addLayout(grid);

    const DialogButtons buttons = AddDialogButtons(body(), t);
    ok_ = buttons.ok;
    cancel_ = buttons.cancel;
    ConnectHelp(this, buttons.help, p.av, kHelpContext);
    connect(ok_, &QPushButton::clicked, this, &ColourDialog::confirm);
    connect(cancel_, &QPushButton::clicked, this, &QDialog::reject);
    watchControls();
    // block.ilo carries the focused control between openings; confirm stores it back.
    restoreFocus(block.ilo);
}

// Nothing is stored unless every entry and the gap value are valid. The size is taken only when an
// item is selected and its text parses as a number. An unselected colour combo stores 0.
void ColourDialog::confirm() {
    int gap = 0;
    if (!entriesValid() || !gap_->value(gap)) return;
    block_.ilo = focusIndex();
    bool ok = false;
    const int size = size_->currentText().toInt(&ok);
    if (size_->currentIndex() >= 0 && ok) block_.groesse = size;
    block_.leerzl = gap;
    for (int i = 0; i < kColourPairs; ++i) {
        block_.fi[i].fg = static_cast<uint8_t>(fg_[i]->currentIndex() + 1);
        block_.fi[i].hg = static_cast<uint8_t>(hg_[i]->currentIndex() + 1);
    }
    accept();
}

// The dialog is destroyed in the inner scope before the block is copied back. A rebuild is
// requested whether or not the dialog was confirmed.
bool ColoursCommand(QWidget* mainWindow, Program& p) {
    T_FarbBlock block = p.einst.farb;
    bool confirmed = false;
    {
        ColourDialog d(mainWindow, p, block);
        confirmed = d.exec() == QDialog::Accepted;
    }
    if (confirmed) p.einst.farb = block;
    RequestRebuild(p, kRebuildPlain);
    return confirmed;
}

}  // namespace vt8::ui
