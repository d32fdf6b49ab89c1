// MenuAdHandler_Vantrel: "BaseScene"'s controller. It shows the in-house promotion picture as
// an overlay once per run when the configuration asks for it and the picture is on the
// device, opens the promoted game's store page when the picture is tapped, and moves on to the
// hub's NextScene (starting the more-games download and the video download on the way).
#pragma once

#include <memory>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/ui/graphics.h"
#include "game/playgames/play_games_links.h"

namespace kelvora {

class MenuAdHandler_Vantrel : public GameSceneLink {
 public:
  static inline kel::Ref<MenuAdHandler_Vantrel> Instance;
  /// The overlay has been started in this run; it never shows twice.
  static inline bool isAdLoaded = false;
  /// The largest size the picture is shown at on the overlay (canvas units); it keeps its shape.
  static constexpr kel::Vector2 kPictureArea{1040, 600};

  std::int32_t PresentAdIndex = 0;  // entry of MenuAds being considered
  std::int32_t TotalAdsCount = 0;   // length of MenuAds when the overlay logic started
  kel::Ref<kel::GameObject> MenuAd;  // the overlay (hidden until a picture is shown)
  kel::Ref<kel::Image> menuAd;       // the overlay's picture
  std::shared_ptr<kel::Texture> menuAdTexture;

  void Awake() override;
  void Start() override;
  /// Returning from the store (or anywhere) while the overlay is up closes it.
  void OnApplicationPause(bool paused) override;

  /// The overlay's close button: moves on and hides the overlay.
  void Close();
  /// Tapping the picture: the promoted game's store page.
  void OnAdClick();
  /// Moves on to the hub's NextScene (once per visit of the base scene). The end of the
  /// play-games cloud step calls it too; while the picture is on screen that waits for the
  /// player to close it.
  void LoadGameScene() override;
  /// Loads the local game record and moves on (queued on the main thread).
  void GooglePlayGamesMainThread();

  // Ad shortcuts for the scene's buttons.
  void ShowInterstitial();
  void ShowRewardedVideo();
  void RequestInterstitial();

 private:
  void ConsiderAd();
  kel::Routine ShowOverlay();
  void MoveOn();
  bool movedOn_ = false;
};

}  // namespace kelvora
