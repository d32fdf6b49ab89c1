// TextReader: the game's text table, one tab-separated text with one column per language,
// read once per run from the packaged asset "MultiLanguageData". Line 0 names the languages;
// every further line holds a key and its text in each language.
#pragma once

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace kelvora {

/// One column of the table: its header name (upper case, trimmed) and its texts by key.
class Language {
 public:
  std::string name;
  std::map<std::string, std::string> keyValuePair;
};

/// The languages of a table text, in column order. Lines end at line feeds only (a carriage
/// return stays in the last cell), cells at tabs; texts are taken as they stand. For each
/// language the first line with a key wins. An entry line with too few cells is skipped with
/// a "LANGUAGE:" log line naming it; an empty last line is passed over quietly.
std::vector<Language> ParseLanguageTable(std::string_view text);

class TextReader : public kel::Behaviour {
 public:
  static inline kel::Ref<TextReader> Instance;
  /// Language columns of the loaded table; 0 before loading.
  static inline int numberOfLanguages = 0;

  /// The table asset, a text file of that name (with ".txt") in the packaged assets.
  std::string resourceFileName = "MultiLanguageData";
  std::vector<Language> allLanguages;
  /// The asset's whole text and its lines, as read.
  std::string allLangCombinedText;
  std::vector<std::string> splitTextsIntoLines;

  /// Remembers itself, survives scene loads and reads the table (an absent or unreadable
  /// asset is logged and leaves no languages).
  void Awake() override;
  void OnDestroy() override;
};

}  // namespace kelvora
