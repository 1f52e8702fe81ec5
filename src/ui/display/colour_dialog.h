#pragma once
// The telegram colours and font size dialog (miTelSize) on a copy of the
// colour block: owner-drawn colour lists, one sample box per pair.
#include <QComboBox>
#include <QFrame>

#include "core/app/program.h"
#include "ui/common/form_dialog.h"

class QPushButton;

namespace vt8::ui {

class RangeField;

// The colour items of a list: item i stands for colour index i + 1 and is
// drawn in that colour, its text in white or black.
class ColourCombo : public QComboBox {
    Q_OBJECT
public:
    explicit ColourCombo(const TextList& texts);

protected:
    void paintEvent(QPaintEvent* e) override;
};

// The text colour of colour item i on its own colour.
QColor ColourItemTextColour(int item, const QPalette& palette);

// A pair's sample: its text at the top left in the pair's colours.
class ColourSample : public QFrame {
    Q_OBJECT
public:
    ColourSample(const QString& text, const T_FarbIndex& pair);

protected:
    void paintEvent(QPaintEvent* e) override;

private:
    QString text_;
    const T_FarbIndex& pair_;
};

constexpr int kColourPairs = 6;  // E1, S1, E2, S2, headings, errors

class ColourDialog : public FormDialog {
    Q_OBJECT
public:
    ColourDialog(QWidget* mainWindow, Program& p, T_FarbBlock& block);

    QComboBox* fontSize() const { return size_; }
    RangeField* gap() const { return gap_; }
    ColourCombo* foreground(int pair) const { return fg_[pair]; }
    ColourCombo* background(int pair) const { return hg_[pair]; }
    ColourSample* sample(int pair) const { return samples_[pair]; }
    QPushButton* okButton() const { return ok_; }
    QPushButton* cancelButton() const { return cancel_; }

private:
    void confirm();

    Program& p_;
    T_FarbBlock& block_;
    QComboBox* size_;
    RangeField* gap_;
    ColourCombo* fg_[kColourPairs];
    ColourCombo* hg_[kColourPairs];
    ColourSample* samples_[kColourPairs];
    QPushButton* ok_;
    QPushButton* cancel_;
};

// The item of the font size list for a size: the place of the size in the
// comma text, divided by 6 (each size begins in its own block of 6).
int FontSizeItem(const std::string& sizes, int size);

// miTelSize: the dialog on a copy of the colour block. On OK the block is
// stored and true returned: the main window then sets its view font to the
// block's size and lays the view out again. In every case a view rebuild
// with code 0 follows.
bool ColoursCommand(QWidget* mainWindow, Program& p);

}  // namespace vt8::ui
