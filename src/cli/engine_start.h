#pragma once
// Bringing up the engine for a subcommand: the program object, its host and
// the text catalogue.
#include <memory>

#include "cli/cli_host.h"
#include "core/app/program.h"

namespace vt8::cli {

// Creates the program with the catalogue of `language` loaded (language 0
// first, as every start does). Returns nullptr when the catalogue cannot be
// loaded; the loader's message has then been printed and the caller ends with
// kExitNoCatalogue.
std::unique_ptr<Program> StartEngine(CliHost& host, int language);

// The program without a catalogue, for work that shows no text.
std::unique_ptr<Program> StartEngineWithoutTexts(CliHost& host);

}  // namespace vt8::cli
