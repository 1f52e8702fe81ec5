#include "ui/common/file_filter.h"

#include <QStringList>

#include "ui/common/qt_text.h"

namespace vt8::ui {

QString QtFileFilter(const std::string& catalogueFilter) {
    // Description and pattern alternate; Qt takes the patterns from the
    // description's brackets, so the descriptions are enough when they carry
    // them, otherwise the pattern is added.
    const QStringList parts = Q(catalogueFilter).split('|');
    QStringList out;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        const QString pattern = QString(parts[i + 1]).replace(';', ' ');
        out << (parts[i].contains('(') ? parts[i] : parts[i] + " (" + pattern + ")");
    }
    if (parts.size() % 2 == 1 && !parts.back().isEmpty()) out << parts.back();
    return out.join(";;");
}

}  // namespace vt8::ui
