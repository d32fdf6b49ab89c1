// The shipped text table holds, in every language, every key a scene's observers show and
// every message the game shows by key, so no screen is left with an empty label.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/core/scene.h"
#include "game/localization/observers.h"
#include "game/scenes/language_page.h"
#include "game/scenes/options_page.h"
#include "game/scenes/scene_list.h"
#include "game/scenes/service_pages.h"
#include "tests/game/scenes/pages_fixture.h"

namespace kelvora {
namespace {

// Toasts and alerts, passed to the hub and the bridge as keys of the table.
const char* const kMessages[] = {
    "Internet Not Available", "Check Your Internet...!", "Facebook App Not Installed", "WhatsApp  Not Installed",
    "Twitter App Not Installed", "Instagram App Not Installed", "Thank You for Your Feedback",
    "Please wait, the video ad is loading", "Please Agree Privacy Policy", "Please Agree User Agreement",
    "Authentication Failed", "Please Select At Least One Friend", "Cash Received",
    "Do you want to exit?", "Yes", "No", "Please Rate this game", "Rate US", "Cancel", "Share",
    "Please Update The Game To Latest Version!!!", "Update",
    // The controls' toasts and the options' values.
    "{key} was taken from {action}", "{key} is kept for the menus", "Press a key...", "None", "On", "Off", "No cap",
};

class ShippedTableTest : public PagesTest {
 protected:
  void Collect(std::set<std::string>& keys, const std::string& where) {
    for (Observer* o : kel::GameObject::FindObjectsOfType<Observer>(true)) {
      EXPECT_FALSE(o->key.empty()) << where << ": " << o->Name();
      keys.insert(o->key);
    }
  }
};

TEST_F(ShippedTableTest, EveryKeyTheGameShowsIsInEveryLanguage) {
  std::set<std::string> keys(std::begin(kMessages), std::end(kMessages));
  Open([](kel::Transform& canvas) {
    BuildRatePopUp(canvas);
    BuildSharePopUp(canvas);
    BuildExitPage(canvas);
    BuildLanguagePage(canvas);
    BuildOptionsPage(canvas);
  });
  Collect(keys, "pages");
  RegisterScenes();
  for (int i = 0; i < kel::SceneManager::SceneCountInBuildSettings(); ++i) {
    const kel::Scene scene = kel::SceneManager::GetSceneByBuildIndex(i);
    engine->LoadSceneNow(scene.name);
    Collect(keys, scene.name);
  }

  const auto& languages = TextReader::Instance->allLanguages;
  ASSERT_GE(languages.size(), 5u);
  for (const Language& language : languages)
    for (const std::string& key : keys) {
      auto found = language.keyValuePair.find(key);
      EXPECT_TRUE(found != language.keyValuePair.end() && !found->second.empty()) << language.name << ": \"" << key << "\"";
    }
}

// Words on screen that are the same in every language: the game's name, the gear letter, and
// the languages' own names and codes on the language page.
bool Untranslated(const std::string& text) {
  if (text == "KELVORA" || text == "N" || text == "v") return true;
  for (const Language& language : TextReader::Instance->allLanguages)
    if (text == language.keyValuePair.at("LanguageName") || text == language.keyValuePair.at("LanguageCode")) return true;
  return std::none_of(text.begin(), text.end(), [](char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || static_cast<unsigned char>(c) >= 0x80;
  });
}

TEST_F(ShippedTableTest, EveryWordOnEveryScreenFollowsTheLanguage) {
  Open([](kel::Transform&) {});
  RegisterScenes();
  for (int i = 0; i < kel::SceneManager::SceneCountInBuildSettings(); ++i) {
    const kel::Scene scene = kel::SceneManager::GetSceneByBuildIndex(i);
    engine->LoadSceneNow(scene.name);
    for (kel::Text* text : kel::GameObject::FindObjectsOfType<kel::Text>(true)) {
      if (text->GetComponent<Observer>() || text->gameObject().IsPersistent()) continue;
      EXPECT_TRUE(Untranslated(text->text)) << scene.name << ": " << kel::EventSystem::PathOf(text->gameObject()) << " shows \""
                                           << text->text << "\" in every language";
    }
  }
}

TEST_F(ShippedTableTest, EveryRowHasATextInEveryLanguage) {
  Open([](kel::Transform&) {});
  const auto& languages = TextReader::Instance->allLanguages;
  ASSERT_FALSE(languages.empty());
  EXPECT_EQ(languages[0].name, "ENGLISH");
  for (const auto& [key, english] : languages[0].keyValuePair)
    for (const Language& language : languages) {
      auto found = language.keyValuePair.find(key);
      ASSERT_NE(found, language.keyValuePair.end()) << language.name << ": " << key;
      EXPECT_FALSE(found->second.empty()) << language.name << ": " << key;
      EXPECT_EQ(found->second.find('\r'), std::string::npos) << language.name << ": " << key;
    }
}

// `--scene Login` skips start-up, where the table is read: the texts still show words.
TEST_F(ShippedTableTest, AScenePlayedWithoutStartupStillShowsWords) {
  RegisterScenes();
  LoadTextsWithoutStartup();
  LoadTextsWithoutStartup();  // a second call keeps the one table
  engine->LoadSceneNow(kLoginScene);
  EXPECT_EQ(kel::GameObject::FindObjectsOfType<TextReader>(true).size(), 1u);
  std::size_t observed = 0;
  for (Observer* o : kel::GameObject::FindObjectsOfType<Observer>()) {
    auto* text = o->GetComponent<kel::Text>();
    if (!text) continue;
    ++observed;
    EXPECT_FALSE(text->text.empty()) << kel::EventSystem::PathOf(text->gameObject());
  }
  EXPECT_GT(observed, 3u);
}

}  // namespace
}  // namespace kelvora
