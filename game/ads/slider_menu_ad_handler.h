// SliderMenuAdHandler: the menu's more-games promotion — one random icon of a promoted game
// that is not installed, and the full-screen carousel of their pictures it opens — shown from
// the pictures and icons cached on the device with their list (the record's miniMoregames).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/routine.h"
#include "engine/ui/graphics.h"

namespace kelvora {

class SliderMenuAdHandler : public kel::Behaviour {
 public:
  static inline kel::Ref<SliderMenuAdHandler> Instance;

  kel::Ref<kel::GameObject> SliderMenuAd;  // the carousel page
  kel::Ref<kel::Image> SliderMenuAdIcon;   // the icon; its parent is the icon's frame
  std::int32_t iconIndex = 0;              // entry of pkgs the icon shows
  std::vector<std::string> pkgs;           // candidates, in list order; grows during the run
  std::vector<kel::Ref<kel::Image>> Dots;  // one page dot per possible item

  void Awake() override { Instance = this; }
  /// The menu opens with an icon when the cache allows one.
  void Start() override { ShowMenuAdIcon(); }

  /// Shows a random icon from the cache (online with the promotion on: only a cache of the
  /// current version; otherwise any non-empty cache).
  void ShowMenuAdIcon();
  /// Opens the carousel under the same conditions.
  void ShowMenuAdSlider();
  /// Tapping the icon: the carousel at the icon's game; the back button closes it.
  void OnIconClick();
  /// The carousel's close button (or the back button): closes it and shows a new icon.
  void OnSliderAdClose();
  /// Hides the icon and its frame.
  void ShowMoreGamesSideOff();

  /// Whether the cache may be shown now.
  static bool CacheUsable();

 private:
  kel::Routine IconRoutine();
  void CollectCandidates();
};

}  // namespace kelvora
