// The build list. Each scene is made by its builder; scenes still to come are plain
// placeholders that keep the build indexes stable.
#include "game/scenes/scene_list.h"

#include "engine/core/engine.h"

namespace kelvora {
namespace {

// The first scene: the object "PluginManager" carries the service hub and its companions.
void BuildSampleScene() { kel::GameObject::Create("PluginManager"); }

void BuildPlaceholder() {}

}  // namespace

void RegisterScenes() {
  using kel::SceneManager;
  SceneManager::AddToBuild(kSampleScene, BuildSampleScene);
  SceneManager::AddToBuild(kBaseScene, BuildPlaceholder);
  SceneManager::AddToBuild(kMenuScene, BuildPlaceholder);
  SceneManager::AddToBuild(kStuntScene, BuildPlaceholder);
  SceneManager::AddToBuild(kTaskModeScene, BuildPlaceholder);
  SceneManager::AddToBuild(kAvatarScene, BuildPlaceholder);
  SceneManager::AddToBuild(kLoginScene, BuildPlaceholder);
}

}  // namespace kelvora
