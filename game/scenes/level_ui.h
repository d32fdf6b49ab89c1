// The level's screen: the lock panel with every part its controller reaches, the on-screen
// driving and on-foot controls, the dashboard, the minimap and the cash slot. Shared by the
// level scenes.
#pragma once

#include <memory>

#include "engine/core/game_object.h"
#include "engine/ui/resources.h"
#include "game/gameplay/enter_exit_player.h"
#include "game/gameplay/level_hud.h"
#include "game/menu/purchase_checr.h"

namespace kelvora {

struct LevelUiDef {
  /// The on-foot player the panel's buttons act for.
  EnterExitPlayer* player = nullptr;
  /// The picture of the level drawn under the minimap, and the world square it shows.
  std::shared_ptr<kel::Texture> mapPicture;
  kel::Vector2 mapCenter;
  float mapSize = 400.f;
};

struct LevelUi {
  PurchaseChecr* panel = nullptr;
  kel::GameObject* startDrive = nullptr;       ///< the start-drive button (a child of the panel)
  kel::GameObject* drivingControls = nullptr;  ///< MobileControls; hidden until the player drives
  kel::GameObject* footControls = nullptr;     ///< FootControls
  kel::GameObject* dashboard = nullptr;        ///< the vehicle package's Dashboard
  kel::GameObject* cashSlot = nullptr;         ///< "CashInGame": where the player's cash shows
};

/// Builds the level's canvas. The lock panel starts shown so that its controller starts; the
/// player's look-ahead hides it in the first frame.
LevelUi BuildLevelUi(const LevelUiDef& def);

}  // namespace kelvora
