// The hub with its ad companions on one object, a configuration record set by the test, the
// local mediation service on the virtual clock and a real preference store in memory.
#pragma once

#include <memory>
#include <vector>

#include "engine/app/application.h"
#include "engine/prefs/prefs.h"
#include "game/record/game_data_handler.h"
#include "game/ads/bridge_manager_vantrel.h"
#include "game/ads/iron_source_handler.h"
#include "game/services/main_thread.h"
#include "game/services/plugin_manager.h"
#include "game/services/server_data_handler.h"
#include "sdk/mediation/local_mediation.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace kelvora {

class AdsTest : public kel::test::EngineTest {
 protected:
  void SetUp() override {
    kel::Application::Configure({.productName = "Kelvora", .persistentDataPath = dir.Path()});
    store = kel::PreferenceStore::OpenInMemory();
    kel::PreferenceStore::SetCurrent(store.get());
    LoadScene("Ads");
  }

  /// Builds the hub's object. The hub itself stays disabled so that its start-up does not run;
  /// its routines and operations work as in play.
  void MakeHub(BaseData config, bool online = true, kel::sdk::MediationSettings ads = {}) {
    mediation = &engine->AddSystem(std::make_unique<kel::sdk::LocalMediation>(ads));
    kel::sdk::Mediation::SetInstance(mediation);
    kel::GameObject* go = kel::GameObject::Create("PluginManager");
    hub = go->AddComponent<PluginManager>();
    hub->SetEnabled(false);
    hub->isInternetAvailable = online;
    data = go->AddComponent<ServerDataHandler>();
    data->BaseData = std::make_unique<BaseData>(std::move(config));
    data->CommonData = std::make_unique<CommonData>();
    adapter = go->AddComponent<IronSourceHandler>();
    bridge = go->AddComponent<BridgeManager_Vantrel>();
    go->AddComponent<MainThread>();
    go->AddComponent<GameDataHandler>();
    Frames(1);  // the adapter and the dispatcher start
  }

  static std::vector<ADS> Ironsource(int n) { return std::vector<ADS>(static_cast<std::size_t>(n), ADS::IRONSOURCE); }

  kel::test::TempDir dir;
  std::unique_ptr<kel::PreferenceStore> store;
  kel::sdk::LocalMediation* mediation = nullptr;
  PluginManager* hub = nullptr;
  ServerDataHandler* data = nullptr;
  IronSourceHandler* adapter = nullptr;
  BridgeManager_Vantrel* bridge = nullptr;
};

}  // namespace kelvora
