// Settings from files and the command line that the game cannot take as they stand: text that
// is not UTF-8 and nesting past the bound are refused with a log line, and the rest still loads.
#include "game/services/settings.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace kelvora {
namespace {

// The settings are the running engine's: each test's engine starts with none.
class SettingsTest : public kel::test::EngineTest {
 protected:
  std::filesystem::path File(const std::string& name, const std::string& text) {
    auto path = dir / name;
    std::ofstream(path, std::ios::binary) << text;
    return path;
  }
  kel::test::TempDir dir;
  kel::LogCapture log;
};

TEST_F(SettingsTest, AnOverrideThatIsNotUtf8IsRefusedAndNeverStored) {
  EXPECT_FALSE(Settings::Load({}, {"GPGSIds=\xe2", "PluginManager.NextScene=Menu"}));
  EXPECT_TRUE(log.Contains("SETTINGS: the value given for GPGSIds is not valid UTF-8; it is skipped"));
  EXPECT_EQ(Settings::GetJson("GPGSIds"), "");  // reading it back must not throw
  EXPECT_EQ(Settings::GetString("PluginManager.NextScene", ""), "Menu");

  EXPECT_FALSE(Settings::Load({}, {"Bad\xff.Key=1"}));
  EXPECT_TRUE(log.Contains("SETTINGS: an override's key is not valid UTF-8; it is skipped"));
  EXPECT_TRUE(Settings::Load({}, {"Texts.greeting=h\xc3\xa9llo"}));  // well-formed UTF-8 is kept
  EXPECT_EQ(Settings::GetString("Texts.greeting", ""), "h\xc3\xa9llo");
}

TEST_F(SettingsTest, FilesThatAreNotUtf8OrNestTooDeepAreSkipped) {
  const std::string deep = std::string(100000, '[') + std::string(100000, ']');
  auto base = File("base.json", R"({"PluginManager": {"NextScene": "Menu"}, "Startup": {"requestTimeoutSeconds": 9}})");
  auto nested = File("nested.json", "{\"a\": " + deep + "}");
  auto latin1 = File("latin1.json", "{\"PluginManager\": {\"NextScene\": \"M\xe9nu\"}}");
  auto justRight = File("right.json", "{\"Deep\":" + std::string(63, '[') + std::string(63, ']') + "}");
  EXPECT_FALSE(Settings::Load({base, nested, latin1, justRight}));
  EXPECT_TRUE(log.Contains("SETTINGS: " + nested.string() + " nests deeper than 64 levels; it is skipped"));
  EXPECT_TRUE(log.Contains("SETTINGS: " + latin1.string() + " is not valid UTF-8; it is skipped"));
  EXPECT_EQ(Settings::GetString("PluginManager.NextScene", ""), "Menu");
  EXPECT_EQ(Settings::GetNumber("Startup.requestTimeoutSeconds", 0), 9);
  EXPECT_FALSE(Settings::GetJson("Deep").empty());

  // Deep nesting on the command line is kept as plain text, never parsed.
  EXPECT_TRUE(Settings::Load({}, {"Key=" + deep}));
  EXPECT_EQ(Settings::GetString("Key", ""), deep);
}

TEST_F(SettingsTest, NumbersOutOfTheirRangeFallBack) {
  ASSERT_TRUE(Settings::LoadText(R"({"A": {"n": 5, "low": -1, "text": "x"}})"));
  EXPECT_EQ(Settings::GetNumberInRange("A.n", 1, 0, 10), 5);
  EXPECT_EQ(Settings::GetNumberInRange("A.low", 1, 0, 10), 1);
  EXPECT_EQ(Settings::GetNumberInRange("A.text", 1, 0, 10), 1);
  EXPECT_EQ(Settings::GetNumberInRange("A.absent", 1, 0, 10), 1);
  EXPECT_EQ(log.Count("SETTINGS: A.low must be a number from 0 to 10; using 1"), 1);
  EXPECT_EQ(log.lines.size(), 2u);  // an absent key is not logged
}

}  // namespace
}  // namespace kelvora
