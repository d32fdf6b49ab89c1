// The ad screen of the local mediation service.
#include "sdk/mediation/ad_screen.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/time.h"

namespace kel::sdk {

using namespace overlay;

// Builds the ad page once, hidden, and then mirrors the mediation service's state onto it. Build
// has to come before Sync, since it sets the panel and labels that Sync updates. The close button
// only tells the service to close the ad; the page itself disappears at a later Sync, once the
// service shows none.
void AdScreen::Build(Transform& canvas) {
  RectTransform& page = Cover(canvas, "Ad", {0.05f, 0.06f, 0.09f, 1});
  RectTransform& art = Box(page.transform(), "Art", {0.5f, 0.5f}, {0.5f, 0.5f}, {760, 300}, {0, 30}, kAccent);
  headline_ = &Label(art.transform(), "Headline", 44, Color::White());
  RectTransform& tag = Box(page.transform(), "Tag", {0, 1}, {0, 1}, {120, 40}, {80, -40}, {1, 0.8f, 0.1f, 1});
  Label(tag.transform(), "Text", 22, kInk, TextAnchor::MiddleCenter, {4, 2}).text = "Ad";
  RectTransform& count = Box(page.transform(), "Countdown", {0.5f, 0}, {0.5f, 0}, {760, 60}, {0, 120}, Color::Clear());
  countdown_ = &Label(count.transform(), "Text", 30, Color::White());
  RectTransform& closeRect = Box(page.transform(), "CloseArea", {1, 1}, {1, 1}, {0, 0}, {-90, -50}, Color::Clear());
  close_ = &MakeButton(closeRect.transform(), "Close", "Close", {0, 0}, {150, 64}, kCard,
                       [this] { mediation_.CloseAd(); });
  panel_ = &page.gameObject();
  page.gameObject().SetActive(false);
}

void AdScreen::Sync(const FrameTime& frame) {
  if (!panel_ || !headline_ || !countdown_) return;  // something destroyed the screen
  const auto& ad = mediation_.Showing();
  panel_->SetActive(ad.has_value());
  if (!ad) return;
  if (ad->kind == AdKind::Interstitial) {
    headline_->text = "Play Offroad Rally now!";
    // The labels are reused, so a countdown from an earlier rewarded ad would otherwise stay
    // visible.
    countdown_->text.clear();
    return;
  }
  headline_->text = "Rewarded video";
  // An ad of 5 s started at 10.0 has 2.7 s left at 12.3 and shows 3. Rounding up means 0 appears
  // only once the time has run out, and the clamp stops it going negative.
  double left = std::max(0.0, ad->length - (frame.realtimeSinceStartup - ad->startedAt));
  countdown_->text = "Reward in " + std::to_string(static_cast<int>(std::ceil(left))) + " s";
}

}  // namespace kel::sdk
