// What the play-games handler calls above itself: the hub (online flag, toasts, sign-in news)
// and the base scene's menu-ad handler (moving on once the cloud step is done). Each such
// component derives from its link and stores itself in the link's `Instance` slot when it
// wakes; the handler tests the slot and does nothing while it is empty.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace kelvora {

class PlayGamesHubLink : public kel::Behaviour {
 public:
  static inline kel::Ref<PlayGamesHubLink> Instance;
  /// The run's online flag (fixed by the start-up connectivity check).
  virtual bool IsInternetAvailable() const = 0;
  /// The in-game toast when the scene has one, else the native toast.
  virtual void ShowToast(const std::string& message) = 0;
  /// The player signed in (or failed to) or signed out.
  virtual void OnSignIn(bool success) = 0;
  virtual void OnSignOut(bool success) = 0;
};

class GameSceneLink : public kel::Behaviour {
 public:
  static inline kel::Ref<GameSceneLink> Instance;
  /// Moves on from the base scene to the scene the hub names; takes effect at the end of the frame.
  virtual void LoadGameScene() = 0;
};

}  // namespace kelvora
