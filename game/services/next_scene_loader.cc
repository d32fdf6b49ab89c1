// Moving on from "BaseScene".
#include "game/services/next_scene_loader.h"

#include "engine/core/scene.h"
#include "game/services/plugin_manager.h"

namespace kelvora {

void NextSceneLoader::LoadGameScene() {
  PluginManager* hub = PluginManager::Instance.Get();
  kel::SceneManager::LoadScene(hub ? hub->NextScene : "Menu");
}

}  // namespace kelvora
