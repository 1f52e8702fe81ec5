#pragma once
// Loading the text catalogue of a language into the running program.
#include "core/app/program.h"

namespace vt8 {

// Loads the catalogue of `language` from the program directory into
// av.TxtList and applies its special texts. On an error the host shows the
// loader's message and the catalogue keeps what was read before the error.
bool LoadLanguage(Program& p, int language);

}  // namespace vt8
