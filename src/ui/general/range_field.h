#pragma once
// Integer entry fields with a range: digits only, and on OK a value outside
// the range is refused with catalogue text 1490 and the field takes the
// focus, so that the dialog stays open until every field is valid.
#include <QLineEdit>

#include "core/app/program.h"

namespace vt8::ui {

class RangeField : public QLineEdit {
    Q_OBJECT
public:
    // `maxDigits` characters at most; with `arrowSteps` the up and down keys
    // step the value within the range.
    RangeField(int lo, int hi, int maxDigits, bool arrowSteps = false);

    void setValue(int v) { setText(QString::number(v)); }
    // The value when it lies in the range.
    bool value(int& v) const;
    // The value, or a notice and the focus here when it is outside the range.
    bool check(Program& p, int& v);

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    int lo_;
    int hi_;
    bool arrowSteps_;
};

}  // namespace vt8::ui
