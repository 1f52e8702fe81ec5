/*
 * Loads a language's catalogue and, only when that succeeds, copies the catalogue's special texts
 * into the program state; a failed load returns before any of them change.
 */
#include "core/app/language.h"

#include "core/foundation/catalogue.h"

namespace vt8 {

bool LoadLanguage(Program& p, int language) {
    const std::string file = CatalogueFileName(p.av.ProgDir, language);
    const CatalogueResult result = LoadCatalogueFile(file, p.av.TxtList);
    if (!result.ok) {
        if (p.host) p.host->notice(result.message, NoticeSymbol::Error, NoticeButtons::Ok);
        return false;
    }
    // Taken from the freshly loaded list, so the help file name follows the language.
    const CatalogueSpecials specials = SpecialTexts(p.av.TxtList, p.av.ProgDir);
    p.av.khex = specials.khex;
    p.av.bitz[0] = specials.bitz[0];
    p.av.bitz[1] = specials.bitz[1];
    p.av.tz = specials.tz;
    p.helpFile = specials.helpFile;
    return true;
}

}  // namespace vt8
