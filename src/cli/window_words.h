#pragma once
// Catalogue texts that send the user to a menu of the window are said in the
// command line's words when they reach the terminal; the window keeps the
// catalogue's text.
#include "cli/cli_host.h"
#include "core/foundation/catalogue.h"

namespace vt8::cli {

void UseCommandLineWords(CliHost& host, const TextList& txt);

}  // namespace vt8::cli
