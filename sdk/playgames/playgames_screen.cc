// The play-games service's screens.
#include "sdk/playgames/playgames_screen.h"

#include <cmath>

namespace kel::sdk {

using namespace overlay;

// Lists the play-games service's scores and achievement progress as plain text on an overlay over
// the game. The service's `screen` value alone decides what is visible: Sync reads it, switches
// the panel and refills title and list. The close and back buttons only set that value to None, so
// the panel goes away at the next Sync. Build has to run first, as Sync returns early without its
// objects.
std::string PlayGamesScreenText(const PlayGamesPlatform& service, PlayGamesScreen screen) {
  std::string out;
  if (screen == PlayGamesScreen::Leaderboard) {
    for (const auto& [id, score] : service.bestScores) out += id + "   " + std::to_string(score) + "\n";
  } else if (screen == PlayGamesScreen::Achievements) {
    // Rounding comes before the cast, which alone would cut 66.6 to 66; the line reads 67 %.
    for (const auto& [id, percent] : service.achievementPercent)
      out += id + "   " + std::to_string(static_cast<int>(std::round(percent))) + " %\n";
    // An id with a percentage is already listed above, so only ids that have steps alone add a
    // line here.
    for (const auto& [id, steps] : service.achievementSteps)
      if (!service.achievementPercent.contains(id)) out += id + "   " + std::to_string(steps) + " steps\n";
  }
  return out.empty() ? "Nothing yet" : out;
}

void PlayGamesScreens::Build(Transform& canvas) {
  RectTransform& cover = Cover(canvas, "PlayGames", kDim);
  RectTransform& card = Box(cover.transform(), "Card", {0.5f, 0.5f}, {0.5f, 0.5f}, {820, 560}, {0, 0}, kCard);
  RectTransform& bar = Box(card.transform(), "Bar", {0, 1}, {1, 1}, {0, 84}, {0, -42}, {0.2f, 0.6f, 0.3f, 1});
  title_ = &Label(bar.transform(), "Title", 34, Color::White(), TextAnchor::MiddleLeft, {28, 4});
  RectTransform& list = Box(card.transform(), "List", {0, 0}, {1, 1}, {-56, -200}, {0, 8}, Color::Clear());
  list_ = &Label(list.transform(), "Text", 26, kInk, TextAnchor::UpperLeft, {0, 0});
  close_ = &MakeButton(card.transform(), "Close", "Close", {0, 52}, {220, 64}, kAccent,
                       [] { PlayGamesPlatform::Get().screen = PlayGamesScreen::None; });
  panel_ = &cover.gameObject();
  cover.gameObject().SetActive(false);
}

void PlayGamesScreens::Sync(const FrameTime&) {
  if (!panel_ || !title_ || !list_) return;  // something destroyed the screen
  const PlayGamesPlatform& service = PlayGamesPlatform::Get();
  // Set before the early return, so that None hides the panel too.
  panel_->SetActive(service.screen != PlayGamesScreen::None);
  if (service.screen == PlayGamesScreen::None) return;
  title_->text = service.screen == PlayGamesScreen::Leaderboard ? "Leaderboards" : "Achievements";
  list_->text = PlayGamesScreenText(service, service.screen);
}

}  // namespace kel::sdk
