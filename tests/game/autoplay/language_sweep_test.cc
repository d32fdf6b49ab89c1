// The menu autoplay's tour of the languages, on the real menu with the shipped text table.
#include "game/autoplay/language_sweep.h"

#include <gtest/gtest.h>

#include "engine/app/application.h"
#include "game/autoplay/autoplay.h"
#include "game/core/pref_keys.h"
#include "game/localization/language_handler.h"
#include "game/localization/text_reader.h"
#include "game/native/stack_manager.h"
#include "game/native/vantrel_lib_handler_vantrel.h"
#include "sdk/nativeplugin/local_native_plugin.h"
#include "tests/game/menu/menu_fixture.h"

namespace kelvora {
namespace {

// Runs the language sweep alone, as the one mode of a menu autoplay, and judges it by the JSON
// report it leaves. The test creates the services in a scene, opens the menu over them, hands the
// mode to the driver and steps frames until the outcome is finished. The report is then compared
// with the text table entry by entry, and the menu must be back in the language and pages it
// started with.
struct LanguagesOnly : AutoplayMode {
  std::string Name() const override { return "languages"; }
  std::string Description() const override { return "every language"; }
  kel::Routine Play(AutoplayDriver* d) override { return SweepLanguages(d); }
};

TEST_F(MenuTest, TheAutoplayReadsTheMainPageInEveryLanguageAndComesBack) {
  kel::Application::Configure({.assetsPath = KELVORA_ASSETS_DIR});
  kel::sdk::LocalNativePlugin::Register();
  Prefs().SetString(kKeyCurrentTime, kel::DateTime::Now().ToIsoString());  // no bonus due
  LoadScene("SampleScene", [] {
    auto* go = kel::GameObject::Create("Services");
    go->AddComponent<TextReader>();
    go->AddComponent<LanguageHandler>()->deviceLanguage = "German";
    go->AddComponent<StackManager>();
    go->AddComponent<VantrelLibHandler_Vantrel>();  // closing pages leave the back stack through it
  });
  Frames(1);
  OpenMenu();
  AutoplayOutcome outcome;
  std::vector<std::unique_ptr<AutoplayMode>> modes;
  modes.push_back(std::make_unique<LanguagesOnly>());
  AutoplayDriver::Create(std::move(modes), &outcome);
  // The cap of 7200 frames lets a sweep that hangs end in the failed assertion below instead of
  // running forever.
  for (int i = 0; i < 60 * 120 && !outcome.finished; ++i) engine->RunFrame();

  ASSERT_TRUE(outcome.finished);
  const nlohmann::json& entry = RunReport::Get()["autoplay"];
  EXPECT_TRUE(outcome.ok) << entry.dump(2);
  const nlohmann::json& seen = entry["modes"][0]["languages"];
  // The loop below indexes the table by position in the report, so the sizes have to agree first.
  ASSERT_EQ(seen.size(), static_cast<std::size_t>(TextReader::numberOfLanguages));
  const auto& table = TextReader::Instance->allLanguages;
  for (std::size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i]["language"], table[i].name);
    // The play button's word in that language is on the main page.
    const auto& texts = seen[i]["mainPage"];
    EXPECT_NE(std::find(texts.begin(), texts.end(), table[i].keyValuePair.at("PLAY")), texts.end()) << table[i].name;
  }
  // The device language set above is German, expected at index 1. The default of -1 keeps a
  // missing key from passing as a stored index.
  EXPECT_EQ(Prefs().GetInt(kKeyLanguageIndex, -1), 1) << "back to the language it started in";
  EXPECT_FALSE(Shown("MenuCanvas/LanguagePage"));
  EXPECT_FALSE(Shown("MenuCanvas/ExitPage"));
  EXPECT_TRUE(StackManager::Registered->pages.empty());
}

}  // namespace
}  // namespace kelvora
