#include "ui/general/range_field.h"

#include <QKeyEvent>
#include <QRegularExpressionValidator>
#include <algorithm>

#include "core/foundation/text_format.h"

namespace vt8::ui {

namespace {
constexpr int kTextOutOfRange = 1490;
}

RangeField::RangeField(int lo, int hi, int maxDigits, bool arrowSteps) : lo_(lo), hi_(hi), arrowSteps_(arrowSteps) {
    setMaxLength(maxDigits);
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("-?[0-9]*")), this));
}

bool RangeField::value(int& v) const {
    bool ok = false;
    const qlonglong n = text().trimmed().toLongLong(&ok);
    if (!ok || n < lo_ || n > hi_) return false;
    v = static_cast<int>(n);
    return true;
}

bool RangeField::check(Program& p, int& v) {
    if (value(v)) return true;
    if (p.host)
        p.host->notice(FormatText(Txt(p.av.TxtList, kTextOutOfRange), {lo_, hi_}), NoticeSymbol::Error,
                       NoticeButtons::Ok);
    setFocus(Qt::OtherFocusReason);
    selectAll();
    return false;
}

void RangeField::keyPressEvent(QKeyEvent* e) {
    const int step = e->key() == Qt::Key_Up ? 1 : e->key() == Qt::Key_Down ? -1 : 0;
    if (!arrowSteps_ || step == 0 || e->modifiers() != Qt::NoModifier) {
        QLineEdit::keyPressEvent(e);
        return;
    }
    bool ok = false;
    const qlonglong n = text().trimmed().toLongLong(&ok);
    setValue(static_cast<int>(std::clamp<qlonglong>(ok ? n + step : lo_, lo_, hi_)));
}

}  // namespace vt8::ui
