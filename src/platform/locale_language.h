#pragma once
// The default language from the user's locale: German (0) or not (1).

namespace vt8::platform {

// The first non-empty of LC_ALL, LC_MESSAGES and LANG decides: a value
// beginning with "de" gives 0, anything else (or none) 1.
int LanguageFromLocale(const char* lcAll, const char* lcMessages, const char* lang);

// The same for this process's environment.
int DefaultLanguage();

}  // namespace vt8::platform
