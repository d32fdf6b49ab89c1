// AdScreen: the local mediation's ad on screen, over everything of the game. An interstitial
// is a full-screen page with a close button; a rewarded video counts down its length and can
// be closed early, which pays nothing (the service sends only its closed event).
#pragma once

#include "sdk/mediation/local_mediation.h"
#include "sdk/overlay/overlay.h"

namespace kel::sdk {

class AdScreen final : public OverlayPresenter {
 public:
  explicit AdScreen(LocalMediation& mediation) : OverlayPresenter("AdScreen", kAdScreenOrder), mediation_(mediation) {}

  // The screen's objects, for tests and the autoplay (null before the first frame).
  GameObject* Panel() const { return panel_.Get(); }
  Button* CloseButton() const { return close_.Get(); }
  Text* Countdown() const { return countdown_.Get(); }

  /// An ad that plays keeps the back button; only its close button ends it.
  bool HasModalScreen() const override { return mediation_.Showing().has_value(); }
  bool ShowsOtherApp() const override { return mediation_.Showing().has_value(); }

 protected:
  void Build(Transform& canvas) override;
  void Sync(const FrameTime& frame) override;

 private:
  LocalMediation& mediation_;
  Ref<GameObject> panel_;
  Ref<Text> headline_, countdown_;
  Ref<Button> close_;
};

}  // namespace kel::sdk
