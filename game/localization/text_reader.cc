// The text table: read once, split by line feeds and tabs, one map per language column.
#include "game/localization/text_reader.h"

#include <fstream>
#include <sstream>

#include "engine/app/application.h"
#include "engine/core/context.h"
#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"

namespace kelvora {

const kel::RunStatic kLanguagesForTheRun(TextReader::numberOfLanguages);

namespace {

// The table's language count belongs to the run.
const kel::RunStatic kLanguagesForTheRun(TextReader::numberOfLanguages);


std::vector<std::string> Split(std::string_view text, char separator) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t i = 0; i <= text.size(); ++i) {
    if (i < text.size() && text[i] != separator) continue;
    parts.emplace_back(text.substr(start, i - start));
    start = i + 1;
  }
  return parts;
}

// Header names are compared with names in upper case, so they are kept that way, without the
// white space (a carriage return among it) a table saved on another desktop may carry.
std::string HeaderName(std::string_view cell) {
  constexpr std::string_view kSpace = " \t\r\n\v\f";
  std::size_t first = cell.find_first_not_of(kSpace);
  if (first == std::string_view::npos) return {};
  std::size_t last = cell.find_last_not_of(kSpace);
  std::string name(cell.substr(first, last - first + 1));
  for (char& c : name)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  return name;
}

}  // namespace

std::vector<Language> ParseLanguageTable(std::string_view text) {
  const std::vector<std::string> lines = Split(text, '\n');
  std::vector<Language> languages;
  const std::vector<std::string> header = Split(lines.front(), '\t');
  for (std::size_t c = 1; c < header.size(); ++c) languages.push_back({HeaderName(header[c]), {}});

  for (std::size_t l = 1; l < lines.size(); ++l) {
    const std::vector<std::string> cells = Split(lines[l], '\t');
    if (cells.size() < languages.size() + 1) {
      // One short line must not cost every text after it: it alone is left out.
      const bool trailingEmpty = l + 1 == lines.size() && lines[l].empty();
      if (!trailingEmpty)
        kel::Log::Error("LANGUAGE: line " + std::to_string(l + 1) + " (key \"" + cells.front() + "\") has " +
                        std::to_string(cells.size()) + " cells of " + std::to_string(languages.size() + 1) +
                        "; it is skipped");
      continue;
    }
    for (std::size_t j = 0; j < languages.size(); ++j) languages[j].keyValuePair.try_emplace(cells[0], cells[j + 1]);
  }
  return languages;
}

void TextReader::Awake() {
  Instance = this;
  kel::DontDestroyOnLoad(&gameObject());
  const std::filesystem::path path = kel::Application::AssetsPath() / (resourceFileName + ".txt");
  std::ifstream file(path, std::ios::binary);
  if (!file) {
    kel::Log::Error("LANGUAGE: the text table " + path.string() + " cannot be read; every text is empty");
  } else {
    std::ostringstream text;
    text << file.rdbuf();
    allLangCombinedText = text.str();
  }
  splitTextsIntoLines = Split(allLangCombinedText, '\n');
  allLanguages = ParseLanguageTable(allLangCombinedText);
  numberOfLanguages = static_cast<int>(allLanguages.size());
}

void TextReader::OnDestroy() {
  if (Instance.Get() != this) return;
  Instance.Reset();
  numberOfLanguages = 0;
}

}  // namespace kelvora
