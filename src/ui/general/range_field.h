#pragma once
// Integer entry fields whose range is an engine rule: digits only, and with
// `arrowSteps` the up and down keys step the value within the range. The
// dialog checks them by the rule (FormDialog::checkEntry).
#include <QLineEdit>

#include "core/foundation/field_rules.h"

namespace vt8::ui {

class RangeField : public QLineEdit {
    Q_OBJECT
public:
    explicit RangeField(const FieldRule& rule, bool arrowSteps = false);

    const FieldRule& rule() const { return rule_; }
    void setValue(int v) { setText(QString::number(v)); }
    // The value when it lies in the range.
    bool value(int& v) const;

protected:
    void keyPressEvent(QKeyEvent* e) override;

private:
    const FieldRule& rule_;
    bool arrowSteps_;
};

}  // namespace vt8::ui
