// The device language from locale names, as the desktop's environment gives them.
#include "engine/app/system_language.h"

#include <gtest/gtest.h>

namespace kel {
namespace {

TEST(SystemLanguageTest, LocaleNamesGiveTheLanguagesEnglishName) {
  const struct {
    const char* locale;
    const char* language;
  } cases[] = {
      {"de_DE.UTF-8", "German"}, {"pt_BR", "Portuguese"}, {"fr", "French"},    {"ru_RU.KOI8-R", "Russian"},
      {"es_ES@euro", "Spanish"}, {"de:en_GB", "German"},  {"EN_us", "English"}, {"zh_CN.GB18030", "Chinese"},
      {"C", "Unknown"},          {"C.UTF-8", "Unknown"},  {"POSIX", "Unknown"},  {"", "Unknown"},
      {"xx_YY", "Unknown"},
  };
  for (const auto& c : cases) EXPECT_EQ(LanguageOfLocale(c.locale), c.language) << c.locale;
}

}  // namespace
}  // namespace kel
