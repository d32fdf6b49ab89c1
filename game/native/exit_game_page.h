// The exit page: the promoted game's picture (tap it for its store page) and two buttons, quit
// and stay. It is on the back stack while open, so the back button stays in the game.
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/ui/graphics.h"
#include "game/native/stack_manager.h"

namespace kelvora {

class ExitGamePage : public kel::Behaviour {
 public:
  /// Shows the hub's exit image once the page starts; keeps what it shows when there is none.
  kel::Ref<kel::Image> exitTexture;

  void Start() override;
  /// Puts the page on the back stack (its back action is cancleQuit).
  void OnEnable() override;

  /// Quits the game; the record is saved on the way out.
  void onExitPage();
  /// Stays: gives the side promotion its icon back, leaves the back stack, hides the page.
  void cancleQuit();
  /// Opens the promoted game's store page.
  void openExitgameURL();
};

}  // namespace kelvora
