// NextSceneLoader: "BaseScene"'s step on to the scene the hub names (`NextScene`, the menu).
// It stands where the base scene's menu-ad handler moves on (`LoadGameScene`): when it starts,
// and when the play-games cloud step finishes while the base scene is open.
#pragma once

#include "engine/core/component.h"
#include "game/playgames/play_games_links.h"

namespace kelvora {

class NextSceneLoader : public GameSceneLink {
 public:
  void Awake() override { Instance = this; }
  void Start() override { LoadGameScene(); }
  /// Loads the hub's NextScene ("Menu" without a hub).
  void LoadGameScene() override;
};

}  // namespace kelvora
