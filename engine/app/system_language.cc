// Locale names to language names.
#include "engine/app/system_language.h"

#include <array>
#include <cstdlib>
#include <utility>

namespace kel {
namespace {

// ISO 639-1 codes and the English names games know their languages by.
constexpr std::array<std::pair<std::string_view, std::string_view>, 44> kLanguages{{
    {"af", "Afrikaans"}, {"ar", "Arabic"},     {"be", "Belarusian"}, {"bg", "Bulgarian"},  {"ca", "Catalan"},
    {"cs", "Czech"},     {"da", "Danish"},     {"de", "German"},     {"el", "Greek"},      {"en", "English"},
    {"es", "Spanish"},   {"et", "Estonian"},   {"eu", "Basque"},     {"fa", "Persian"},    {"fi", "Finnish"},
    {"fo", "Faroese"},   {"fr", "French"},     {"he", "Hebrew"},     {"hi", "Hindi"},      {"hr", "Croatian"},
    {"hu", "Hungarian"}, {"id", "Indonesian"}, {"is", "Icelandic"},  {"it", "Italian"},    {"ja", "Japanese"},
    {"ko", "Korean"},    {"lt", "Lithuanian"}, {"lv", "Latvian"},    {"nb", "Norwegian"},  {"nl", "Dutch"},
    {"nn", "Norwegian"}, {"no", "Norwegian"},  {"pl", "Polish"},     {"pt", "Portuguese"}, {"ro", "Romanian"},
    {"ru", "Russian"},   {"sk", "Slovak"},     {"sl", "Slovenian"},  {"sv", "Swedish"},    {"th", "Thai"},
    {"tr", "Turkish"},   {"uk", "Ukrainian"},  {"vi", "Vietnamese"}, {"zh", "Chinese"},
}};

}  // namespace

std::string LanguageOfLocale(std::string_view locale) {
  // Without a colon, find gives npos and substr keeps the whole text. "de:en" becomes "de", while
  // a leading colon leaves an empty name, which ends as "Unknown".
  locale = locale.substr(0, locale.find(':'));  // LANGUAGE lists languages by preference
  // language[_territory][.codeset][@modifier]
  const std::string_view code = locale.substr(0, locale.find_first_of("_.@-"));
  // Codes are lowered by ASCII arithmetic, independent of the C locale: "DE" becomes "de".
  std::string lower(code);
  for (char& c : lower)
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  // The whole code has to match, so "C" (now "c") and three-letter codes such as "deu" find
  // nothing, while "nb", "nn" and "no" share one name.
  for (const auto& [iso, name] : kLanguages)
    if (iso == lower) return std::string(name);
  return "Unknown";
}

std::string SystemLanguage() {
  // The order is the precedence, and the first non-empty variable decides even if its language is
  // not known: LC_ALL=C with LANG=de_DE gives "Unknown", not "German".
  for (const char* variable : {"LANGUAGE", "LC_ALL", "LC_MESSAGES", "LANG"}) {
    // getenv gives null for an unset variable; both null and an empty value pass on to the next.
    const char* value = std::getenv(variable);
    if (value && *value) return LanguageOfLocale(value);
  }
  return "Unknown";
}

}  // namespace kel
