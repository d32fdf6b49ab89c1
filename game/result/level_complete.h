// LevelComplete: the level's result page. Its static slot `obj` is how a rewarded video that
// doubles the level's cash reaches the page that asked for it.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace kelvora {

class LevelComplete : public kel::Behaviour {
 public:
  static inline kel::Ref<LevelComplete> obj;
  /// The driven vehicle's sound sources ("All Audio Sources"), silenced when the page opens.
  static inline kel::Ref<kel::GameObject> playercarsounds;
  /// The cash this level pays; a doubled reward pays it once more.
  int earnedStuntCash = 800;
  /// The page's home button (hidden while driving) and pause button (shown while driving).
  kel::Ref<kel::GameObject> HomeButton;
  kel::Ref<kel::GameObject> pausebtn;

  void Awake() override { obj = this; }
  /// Rewrites the page's total-cash and available-cash texts from the player's cash.
  virtual void UpdateCash() {}
  /// The completion effect and the level-complete page, once the player's vehicle has come to rest.
  virtual void ShowCompletenFx() {}
};

}  // namespace kelvora
