// PlayGamesScreens: the play-games service's leaderboard and achievements screens over the
// game, listing what the service keeps, with a close button.
#pragma once

#include <string>

#include "sdk/overlay/overlay.h"
#include "sdk/playgames/play_games_platform.h"

namespace kel::sdk {

class PlayGamesScreens final : public OverlayPresenter {
 public:
  PlayGamesScreens() : OverlayPresenter("PlayGamesScreen", kPlayGamesScreenOrder) {}

  // The screen's objects, for tests and the autoplay (null before the first frame).
  GameObject* Panel() const { return panel_.Get(); }
  Text* List() const { return list_.Get(); }
  Button* CloseButton() const { return close_.Get(); }

  /// The back button closes the leaderboard or achievements screen.
  bool HasModalScreen() const override { return PlayGamesPlatform::Get().screen != PlayGamesScreen::None; }
  void OnBackButton() override { PlayGamesPlatform::Get().screen = PlayGamesScreen::None; }

 protected:
  void Build(Transform& canvas) override;
  void Sync(const FrameTime& frame) override;

 private:
  Ref<GameObject> panel_;
  Ref<Text> title_, list_;
  Ref<Button> close_;
};

/// The lines the screen lists: "<leaderboard id>   <best score>" or
/// "<achievement id>   <percent> %" (with its steps when it has some), "Nothing yet" when empty.
std::string PlayGamesScreenText(const PlayGamesPlatform& service, PlayGamesScreen screen);

}  // namespace kel::sdk
