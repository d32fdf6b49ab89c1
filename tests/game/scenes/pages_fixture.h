// The game's pages on a canvas over a small hub: the document handler (its records set by each
// test), the record, the native bridge with its stand-in, the back stack and the shipped text
// table. Buttons are pressed through the event system, as a player's taps are.
#pragma once

#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui.h"
#include "game/ads/bridge_manager_vantrel.h"
#include "game/localization/language_handler.h"
#include "game/localization/text_reader.h"
#include "game/native/stack_manager.h"
#include "game/native/vantrel_lib_handler_vantrel.h"
#include "game/record/game_data_handler.h"
#include "game/services/plugin_manager.h"
#include "game/services/run_report.h"
#include "game/services/server_data_handler.h"
#include "game/ads/slider_menu_ad_handler.h"
#include "game/analytics/analytics_handler_vantrel.h"
#include "game/analytics/service_handlers_vantrel.h"
#include "sdk/analytics/analytics_services.h"
#include "sdk/nativeplugin/local_native_plugin.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace kelvora {

class PagesTest : public kel::test::EngineTest {
 protected:
  PagesTest() {
    store = kel::PreferenceStore::OpenInMemory();
    kel::PreferenceStore::SetCurrent(store.get());
    kel::Application::Configure({.identifier = "com.vantrel.kelvora", .productName = "Kelvora",
                                 .persistentDataPath = dir.Path(), .assetsPath = KELVORA_ASSETS_DIR});
    kel::Application::SetSchemeHandler("market", [this](std::string_view url) { opened.emplace_back(url); });
    kel::sdk::NativeDevice::Get().Reset({.dataFolder = dir.Path()});
    kel::sdk::ResetAnalyticsServices(dir.Path());
    kel::sdk::LocalNativePlugin::Register();
    engine->AddSystem(std::make_unique<kel::EventSystem>());
  }

  // The hub object on a first scene (the table is read there, as the game's first scene reads
  // it), then a scene with a canvas on which `buildPages` places the pages. The documents are
  // loaded records at their initial values unless a test changes them.
  template <class BuildPages>
  void Open(BuildPages buildPages, const std::string& deviceLanguage = "English") {
    LoadScene("SampleScene", [this, deviceLanguage] {
      auto* go = kel::GameObject::Create("PluginManager");
      hub = go->AddComponent<PluginManager>();
      hub->SetEnabled(false);  // no start-up: only its services are used
      data = go->AddComponent<ServerDataHandler>();
      data->SetEnabled(false);
      data->BaseData = std::make_unique<BaseData>();
      data->CommonData = std::make_unique<CommonData>();
      go->AddComponent<GameDataHandler>();
      go->AddComponent<VantrelLibHandler_Vantrel>();
      go->AddComponent<StackManager>();
      go->AddComponent<BridgeManager_Vantrel>();
      go->AddComponent<TextReader>();
      go->AddComponent<LanguageHandler>()->deviceLanguage = deviceLanguage;
      go->AddComponent<AnalyticsHandler_Vantrel>();
      go->AddComponent<FirebaseAnalyticsHandler_Vantrel>();
    });
    Frames(1);
    LoadScene("Menu", [this, buildPages] {
      // The more-games icon in its frame, shown, with one cached game to show.
      iconFrame = kel::GameObject::Create("IconFrame");
      auto* icon = kel::GameObject::Create("Icon");
      icon->transform().SetParent(&iconFrame->transform());
      kel::GameObject::Create("MoreGames")->AddComponent<SliderMenuAdHandler>()->SliderMenuAdIcon =
          icon->AddComponent<kel::Image>();
      auto* canvas = kel::GameObject::Create("Canvas");
      canvas->AddComponent<kel::Canvas>();
      canvas->AddComponent<kel::CanvasScaler>()->referenceResolution = {1280, 720};
      buildPages(canvas->transform());
    });
    Frames(1);
  }

  // A tap on `button`, then the frame it takes effect in.
  void Tap(kel::Component& button) {
    kel::EventSystem::Current()->RefreshLayout();
    ASSERT_TRUE(kel::EventSystem::Current()->Click(button.gameObject())) << button.Name();
    Frames(1);
  }
  StackManager& Stack() { return *StackManager::Registered; }
  // The pages reported to analytics, as one service received them.
  std::vector<std::string> ReachedPages() const {
    std::vector<std::string> pages;
    std::ifstream in(dir / "analytics/firebase.jsonl");
    for (std::string line; std::getline(in, line);) pages.push_back(nlohmann::json::parse(line)["event"]);
    return pages;
  }
  GameData& Record() { return *GameDataHandler::Instance->GameData; }

  kel::test::TempDir dir;
  std::unique_ptr<kel::PreferenceStore> store;
  std::vector<std::string> opened;
  PluginManager* hub = nullptr;
  ServerDataHandler* data = nullptr;
  kel::GameObject* iconFrame = nullptr;
};

}  // namespace kelvora
