// Moving on from "BaseScene".
#include "game/services/next_scene_loader.h"

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/services/plugin_manager.h"

namespace kelvora {
namespace {

constexpr const char* kMenu = "Menu";

bool InBuild(const std::string& name) {
  for (int i = 0; i < kel::SceneManager::SceneCountInBuildSettings(); ++i)
    if (kel::SceneManager::GetSceneByBuildIndex(i).name == name) return true;
  return false;
}

}  // namespace

void LoadHubsNextScene() {
  PluginManager* hub = PluginManager::Instance.Get();
  std::string next = hub ? hub->NextScene : kMenu;
  // A scene name the build does not hold would leave the player in "BaseScene" for ever. (The
  // name is a setting's value, which the log never shows.)
  if (!InBuild(next)) {
    kel::Log::Error("SCENES: NextScene names no scene of the game; loading \"Menu\"");
    next = kMenu;
  }
  kel::SceneManager::LoadScene(next);
}

}  // namespace kelvora
