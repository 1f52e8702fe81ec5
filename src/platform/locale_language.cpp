/*
 * Picks the language from locale variables in priority order, and DefaultLanguage feeds it this
 * process's environment.
 */
#include "platform/locale_language.h"

#include <cstdlib>
#include <string_view>

namespace vt8::platform {

int LanguageFromLocale(const char* lcAll, const char* lcMessages, const char* lang) {
    for (const char* value : {lcAll, lcMessages, lang}) {
        // An empty string counts as unset: LC_ALL="" with LANG=de_DE.UTF-8 gives 0.
        if (value && *value) return std::string_view(value).starts_with("de") ? 0 : 1;
    }
    return 1;
}

int DefaultLanguage() {
    return LanguageFromLocale(std::getenv("LC_ALL"), std::getenv("LC_MESSAGES"), std::getenv("LANG"));
}

}  // namespace vt8::platform
