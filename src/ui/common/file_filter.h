#pragma once
// File dialog filters as the catalogue writes them ("Name (*.x)|*.x|...")
// turned into Qt's form ("Name (*.x);;...").
#include <QString>
#include <string>

namespace vt8::ui {

QString QtFileFilter(const std::string& catalogueFilter);

}  // namespace vt8::ui
