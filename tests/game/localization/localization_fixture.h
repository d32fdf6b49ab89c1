// A game with a small text table of three languages in its assets, an in-memory preference
// store, and a persistent object carrying the table reader and the language handler.
#pragma once

#include <fstream>
#include <memory>
#include <optional>
#include <string>

#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "engine/prefs/prefs.h"
#include "game/core/pref_keys.h"
#include "game/localization/language_handler.h"
#include "game/localization/text_reader.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace kelvora {

inline constexpr const char* kSmallTable =
    "KEY\tEnglish\tGerman\tFrench\n"
    "HELLO\tHello\tHallo\tBonjour\n"
    "BYE\tBye\tTschüss\tSalut\n";

class LocalizationTest : public kel::test::EngineTest {
 protected:
  LocalizationTest() {
    store = kel::PreferenceStore::OpenInMemory();
    kel::PreferenceStore::SetCurrent(store.get());
    kel::Application::Configure({.persistentDataPath = dir.Path(), .assetsPath = dir.Path()});
  }

  void WriteTable(const std::string& text) { std::ofstream(dir / "MultiLanguageData.txt", std::ios::binary) << text; }

  // The first scene: the persistent object with the reader and the handler, then one frame
  // so the handler starts (and makes its start-up choice).
  void Boot(const std::string& deviceLanguage, std::optional<int> storedIndex = std::nullopt,
            const std::string& table = kSmallTable) {
    // A second boot of one test replaces the first one's persistent object.
    if (kel::GameObject* previous = kel::GameObject::Find("PluginManager")) {
      kel::Destroy(previous);
      Frames(1);
    }
    WriteTable(table);
    if (storedIndex) store->SetInt(kKeyLanguageIndex, *storedIndex);
    LoadScene("Boot", [deviceLanguage] {
      auto* go = kel::GameObject::Create("PluginManager");
      go->AddComponent<TextReader>();
      go->AddComponent<LanguageHandler>()->deviceLanguage = deviceLanguage;
    });
    Frames(1);
  }

  kel::test::TempDir dir;
  std::unique_ptr<kel::PreferenceStore> store;
};

}  // namespace kelvora
