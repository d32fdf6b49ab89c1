// The level's result controller and its pages on the level canvas: the on-foot home button and
// the driving pause button, the level-fail page, the level-complete page, the pause page, the
// share and rate pop-ups and the loading overlay. Object names and paths are listed in
// game/scenes/level_ui.h.
#pragma once

#include <functional>

#include "engine/ui/ui.h"
#include "game/result/level_complete.h"

namespace kelvora {

struct ResultPagesDef {
  /// What the level-complete page's next button does; empty: LevelComplete::OnNextClick.
  std::function<void()> onNext;
  /// Whether the level-complete page shows the damage gauge; without it the page assesses no
  /// damage and counts no ramp jump.
  bool damageDisplay = true;
};

struct ResultPages {
  LevelComplete* controller = nullptr;
  kel::Button* next = nullptr;  ///< the level-complete page's next button
};

/// Builds the controller (its own root object "LevelComplete") and the pages under `canvas`,
/// every page hidden but the loading overlay, which the controller hides a second after it
/// starts.
ResultPages BuildResultPages(kel::Transform& canvas, const ResultPagesDef& def = {});

}  // namespace kelvora
