// The device's language as the desktop reports it: the locale environment, read the way
// gettext does, given as the language's English name ("German", "Chinese").
#pragma once

#include <string>
#include <string_view>

namespace kel {

/// The English name of the language a locale names: "de_DE.UTF-8", "de", "pt_BR" and
/// "de:en" (a list: its first entry) give "German", "German", "Portuguese", "German".
/// "C", "POSIX", an empty value and languages not known here give "Unknown".
std::string LanguageOfLocale(std::string_view locale);

/// The language of the first of LANGUAGE, LC_ALL, LC_MESSAGES and LANG that is set and not
/// empty; "Unknown" when none is.
std::string SystemLanguage();

}  // namespace kel
