/*
 * Integer line edits bounded by a FieldRule: the validator admits an optional minus and digits,
 * value() checks the text by the rule, and with arrowSteps the up and down keys step the number
 * inside the rule's range.
 */
#include "ui/general/range_field.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <algorithm>

#include "ui/common/qt_text.h"

namespace vt8::ui {

RangeField::RangeField(const FieldRule& rule, bool arrowSteps) : rule_(rule), arrowSteps_(arrowSteps) {
    setObjectName(Q(std::string(rule.name)));
    setMaxLength(rule.chars);
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), this));
}

bool RangeField::value(int& v) const {
    const EntryCheck c = CheckEntry(TextList{}, rule_, S(text()));
    if (c.ok) v = c.value;
    return c.ok;
}

void RangeField::keyPressEvent(QKeyEvent* e) {
    const int step = e->key() == Qt::Key_Up ? 1 : e->key() == Qt::Key_Down ? -1 : 0;
    if (!arrowSteps_ || step == 0 || e->modifiers() != Qt::NoModifier) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    bool ok = false;
    const qlonglong n = text().trimmed().toLongLong(&ok);
    // An empty or unreadable text starts from the rule's low end; otherwise the step is clamped,
    // so with low 1, high 10 and the text 10, Up leaves 10.
    setValue(static_cast<int>(std::clamp<qlonglong>(ok ? n + step : rule_.low, rule_.low, rule_.high)));
}

}  // namespace vt8::ui
