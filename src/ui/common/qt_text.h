#pragma once
// Texts between the engine (UTF-8 std::string) and Qt (QString), and catalogue
// text n as a QString.
#include <QString>
#include <string>

#include "core/foundation/catalogue.h"

namespace vt8::ui {

inline QString Q(const std::string& s) { return QString::fromUtf8(s.data(), static_cast<qsizetype>(s.size())); }
inline std::string S(const QString& s) { return s.toUtf8().toStdString(); }
inline QString QTxt(const TextList& texts, int n) { return Q(Txt(texts, n)); }

}  // namespace vt8::ui
