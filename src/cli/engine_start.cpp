/*
 * Builds the Program for a subcommand, with its host and program folder set, and loads the text
 * catalogue, language 0 first, unless the caller asks for none.
 */
#include "cli/engine_start.h"

#include "core/app/language.h"
#include "platform/paths.h"

namespace vt8::cli {

std::unique_ptr<Program> StartEngineWithoutTexts(CliHost& host) {
    auto p = std::make_unique<Program>();
    p->host = &host;
    p->av.ProgDir = platform::ThisProgramsFolders().progDir;
    return p;
}

std::unique_ptr<Program> StartEngine(CliHost& host, int language) {
    auto p = StartEngineWithoutTexts(host);
    // Language 0 is always loaded first; a nonzero language is then loaded on top of it.
    if (!LoadLanguage(*p, 0)) return nullptr;
    if (language != 0 && !LoadLanguage(*p, language)) return nullptr;
    return p;
}

}  // namespace vt8::cli
