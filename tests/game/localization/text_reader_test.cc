// The text table's format: lines, cells, header names, first key wins, short lines.
#include "game/localization/text_reader.h"

#include <gtest/gtest.h>

#include <optional>

#include "tests/game/localization/localization_fixture.h"

namespace kelvora {
namespace {

// Checks the parser of the tab-separated text table and the component that loads it. Each row of a
// case table gives raw text to ParseLanguageTable, and the returned languages are compared by
// name, then by single lookups, then by what was logged. An expectation picks its language by
// position in the returned list, so header order matters. The last two tests go through a scene
// instead and read the loader's static state.
struct Expect {
  std::size_t language;
  const char* key;
  std::optional<std::string> text;  // nullopt: the language has no such key
};

struct TableCase {
  const char* name;
  std::string table;
  std::vector<std::string> languages;
  std::vector<Expect> texts;
  const char* logged = nullptr;  // a log line the reading writes
};

TEST(TextTableTest, FormatRules) {
  // Language names come from the header after its first cell, so the trailing tab in the second
  // row makes a third language whose name is empty.
  const TableCase cases[] = {
      {"carriage returns stay in the last cell; names are trimmed",
       "KEY\tEnglish\tChinese\r\nHELLO\tHello\tNi hao\r\n",
       {"ENGLISH", "CHINESE"},
       {{0, "HELLO", "Hello"}, {1, "HELLO", "Ni hao\r"}}},
      {"names trimmed and upper-cased", "KEY\t  english \t German\t\n", {"ENGLISH", "GERMAN", ""}, {}},
      {"first key wins", "KEY\tA\tB\nK\tfirst\tone\nK\tsecond\ttwo\n", {"A", "B"}, {{0, "K", "first"}, {1, "K", "one"}}},
      {"texts as they stand", "KEY\tA\nK\t  two \\n words \n", {"A"}, {{0, "K", "  two \\n words "}}},
      {"a short line is skipped, the rest read on",
       "KEY\tA\tB\nX\tx1\tx2\nSHORT\tonly one\nY\ty1\ty2\n",
       {"A", "B"},
       {{0, "X", "x1"}, {0, "SHORT", std::nullopt}, {1, "SHORT", std::nullopt}, {1, "Y", "y2"}},
       "LANGUAGE: line 3 (key \"SHORT\") has 2 cells of 3; it is skipped"},
      {"an empty table has no languages", "", {}, {}},
  };
  for (const auto& c : cases) {
    // A new capture for each row keeps one row's log lines from counting against the next, since
    // rows without an expected line demand an empty log.
    kel::LogCapture log;
    const std::vector<Language> languages = ParseLanguageTable(c.table);
    std::vector<std::string> names;
    for (const Language& l : languages) names.push_back(l.name);
    EXPECT_EQ(names, c.languages) << c.name;
    for (const Expect& e : c.texts) {
      ASSERT_LT(e.language, languages.size()) << c.name;
      const auto& map = languages[e.language].keyValuePair;
      auto found = map.find(e.key);
      if (!e.text) {
        EXPECT_EQ(found, map.end()) << c.name << ": " << e.key;
      } else {
        ASSERT_NE(found, map.end()) << c.name << ": " << e.key;
        EXPECT_EQ(found->second, *e.text) << c.name << ": " << e.key;
      }
    }
    // The final line feed leaves an empty last line, which is no fault worth a line.
    if (c.logged) {
      EXPECT_TRUE(log.Contains(c.logged)) << c.name;
    } else {
      EXPECT_TRUE(log.lines.empty()) << c.name;
    }
  }
}

TEST_F(LocalizationTest, TheReaderLoadsThePackagedTableOnce) {
  Boot("English");
  ASSERT_TRUE(TextReader::Instance);
  // The header has four cells and the first, KEY, is not a language.
  EXPECT_EQ(TextReader::numberOfLanguages, 3);
  EXPECT_EQ(TextReader::Instance->splitTextsIntoLines.size(), 4u);  // three lines and the empty last one
  LoadScene("Menu");
  EXPECT_TRUE(TextReader::Instance) << "it survives scene loads";
}

// No file is written and no handler is added here, yet the handler's static lookup must still
// answer, with an empty text and index 0.
TEST_F(LocalizationTest, AMissingTableLeavesEveryTextEmpty) {
  LoadScene("Boot", [] { kel::GameObject::Create("PluginManager")->AddComponent<TextReader>(); });
  EXPECT_EQ(TextReader::numberOfLanguages, 0);
  EXPECT_EQ(LanguageHandler::GetCurrentLanguageText("HELLO"), "");
  EXPECT_EQ(LanguageHandler::currentLanguageIndex(), 0);
}

}  // namespace
}  // namespace kelvora
