// BridgeManager_Vantrel: where the hub's rewarded-video outcomes end. A paid outcome restores
// the game clock, asks for the next video and pays the reward of the type that was asked for;
// an unpaid one only asks for the next video. It also writes the in-game toast's text and opens
// the exit page the hub asks for.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace kelvora {

class BridgeManager_Vantrel : public kel::Behaviour {
 public:
  static inline kel::Ref<BridgeManager_Vantrel> Instance;

  void Awake() override { Instance = this; }

  /// Pays the reward of the hub's RewardPlacement (main thread, from the dispatcher).
  void MainThreadOnRewardedFinished();
  /// A video closed before its reward: asks for the next one.
  void OnRewardVideoMiddleClosed();
  void OnNoRewardedVideoAdsFound() {}
  void OnSignInEvent(bool) {}
  /// The hub's exit page: shows the scene's exit page (`ExitGamePage`) when the scene has one,
  /// else the native plug-in's exit page (its web view) through the bridge.
  void ShowExitPage();
  /// Writes `msg` into the first text of the hub's toast panel.
  void ToastContent(const std::string& msg);
};

}  // namespace kelvora
