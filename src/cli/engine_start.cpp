#include "cli/engine_start.h"

#include "core/app/language.h"
#include "platform/paths.h"

namespace vt8::cli {

std::unique_ptr<Program> StartEngine(CliHost& host, int language) {
    auto p = std::make_unique<Program>();
    p->host = &host;
    p->av.ProgDir = platform::ThisProgramsFolders().progDir;
    if (!LoadLanguage(*p, 0)) return nullptr;
    if (language != 0 && !LoadLanguage(*p, language)) return nullptr;
    return p;
}

}  // namespace vt8::cli
