// The build list. Each scene is made by its builder; scenes still to come are plain
// placeholders that keep the build indexes stable.
#include "game/scenes/scene_list.h"

#include "engine/core/engine.h"
#include "game/ads/bridge_manager_vantrel.h"
#include "game/ads/iron_source_handler.h"
#include "game/services/internet_handler.h"
#include "game/services/main_thread.h"
#include "game/services/next_scene_loader.h"
#include "game/services/plugin_manager.h"
#include "game/services/server_data_handler.h"
#include "game/services/settings.h"
#include "game/services/track_installs_handler.h"

namespace kelvora {
namespace {

// The first scene: the object "PluginManager" carries the service hub and its companions,
// their editor values taken from the settings (each component's own value is the default).
void BuildSampleScene() {
  using S = Settings;
  auto* go = kel::GameObject::Create("PluginManager");
  double limit = S::GetNumber("Startup.requestTimeoutSeconds", 15);

  auto* hub = go->AddComponent<PluginManager>();
  hub->CommonDataURL = S::GetString("PluginManager.CommonDataURL", hub->CommonDataURL);
  hub->BaseDataURL = S::GetString("PluginManager.BaseDataURL", hub->BaseDataURL);
  hub->isPotraitGame = S::GetBool("PluginManager.isPotraitGame", hub->isPotraitGame);
  hub->NextScene = S::GetString("PluginManager.NextScene", hub->NextScene);
  hub->timeServiceURL = S::GetString("PluginManager.timeServiceURL", hub->timeServiceURL);
  hub->requestTimeoutSeconds = limit;

  auto* data = go->AddComponent<ServerDataHandler>();
  data->CommomDataFileName = S::GetString("ServerDataHandler.CommomDataFileName", data->CommomDataFileName);
  data->BaseDataFileName = S::GetString("ServerDataHandler.BaseDataFileName", data->BaseDataFileName);
  data->requestTimeoutSeconds = limit;

  auto* internet = go->AddComponent<InternetHandler>();
  internet->probeURL = S::GetString("InternetHandler.probeURL", internet->probeURL);

  auto* installs = go->AddComponent<TrackInstallsHandler>();
  installs->TrackServer = S::GetString("TrackInstallsHandler.TrackServer", installs->TrackServer);
  installs->requestTimeoutSeconds = limit;

  go->AddComponent<MainThread>();

  auto* ads = go->AddComponent<IronSourceHandler>();
  ads->App_ID = S::GetString("IronSourceHandler.App_ID", ads->App_ID);
  go->AddComponent<BridgeManager_Vantrel>();
}

// The base scene moves on to the hub's NextScene.
void BuildBaseScene() { kel::GameObject::Create("BaseScene")->AddComponent<NextSceneLoader>(); }

void BuildPlaceholder() {}

}  // namespace

void RegisterScenes() {
  using kel::SceneManager;
  SceneManager::AddToBuild(kSampleScene, BuildSampleScene);
  SceneManager::AddToBuild(kBaseScene, BuildBaseScene);
  SceneManager::AddToBuild(kMenuScene, BuildPlaceholder);
  SceneManager::AddToBuild(kStuntScene, BuildPlaceholder);
  SceneManager::AddToBuild(kTaskModeScene, BuildPlaceholder);
  SceneManager::AddToBuild(kAvatarScene, BuildPlaceholder);
  SceneManager::AddToBuild(kLoginScene, BuildPlaceholder);
}

}  // namespace kelvora
