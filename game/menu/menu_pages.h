// The small page components of the menu and the levels: the mode pop-up's entrance, a
// repeating punch that draws the eye to a button, a page switcher, and the cash display.
#pragma once

#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/ui/graphics.h"

namespace kelvora {

/// On the mode selection pop-up: each time it is shown its buttons pop in one after another.
class ModesPopUp : public kel::Behaviour {
 public:
  /// The pop-up's buttons, in the order they appear.
  std::vector<kel::Ref<kel::GameObject>> anims;
  /// Seconds between one button's start and the next's.
  static constexpr float kStep = 0.1f;

  /// Scales anims[i] from zero to its own scale in 0.5 s (ease-out back) after i × 0.1 s.
  void OnEnable() override;
};

/// On a button: punches its scale every half second, from 0.8 s after it starts.
class ButtonAnimPunch : public kel::Behaviour {
 public:
  void Awake() override;
  void Start() override;
  /// One punch of x 0.35, y 0.35 over 0.5 s.
  void ButtonAnim();
};

/// A page switcher: one of the exclusive pages at a time, and overlay pages on top.
class UIManager : public kel::Behaviour {
 public:
  static inline kel::Ref<UIManager> obj;
  // Exclusive pages.
  kel::Ref<kel::GameObject> Menu, SelectLevel, Upgrade, Settings;
  // Overlay pages.
  kel::Ref<kel::GameObject> Pause, LevelComplete, LevelFail;

  void Awake() override { obj = this; }
  void ShowMenu() { ShowOnly(Menu); }
  void ShowLevels() { ShowOnly(SelectLevel); }
  void ShowSettings() { ShowOnly(Settings); }
  void ShowUpgrade() { ShowOnly(Upgrade); }
  void ShowPause();
  void ShowComplete();
  void ShowFail();

 private:
  void ShowOnly(const kel::Ref<kel::GameObject>& page);
};

/// The cash balance in a level's corner. It shows GameManager's balance from its first frame
/// and follows every change (a purchase, a reward) in the frame it happens; the plus button
/// offers a rewarded video for free cash.
class CashInGame : public kel::Behaviour {
 public:
  kel::Ref<kel::Text> TotalCash;

  void Start() override { Refresh(); }
  void Update() override { Refresh(); }
  /// The plus button: a rewarded video that pays in-game cash.
  void OnPlusClick();
  /// "12,340": thousands grouped by commas.
  static std::string FormatCash(int cash);

 private:
  void Refresh();
  int shown_ = -1;
};

}  // namespace kelvora

namespace kelvora {

/// Keeps a page inside its canvas: scales its object down (never up) so that `size` canvas
/// units, plus `margin` on each side, fit the canvas in narrow, short or small windows.
class FitInside : public kel::Behaviour {
 public:
  kel::Vector2 size{1000, 600};
  float margin = 16;
  void OnEnable() override { Fit(); }
  void LateUpdate() override { Fit(); }

 private:
  void Fit();
};

}  // namespace kelvora

namespace kelvora {

/// Moves its rect to another anchored position while the canvas is narrower than `minWidth`
/// canvas units (a portrait-like window), so corner buttons and the title do not meet.
class NarrowLayout : public kel::Behaviour {
 public:
  float minWidth = 1000;
  kel::Vector2 narrowPosition;
  void Awake() override;
  void LateUpdate() override;

 private:
  kel::Vector2 widePosition_;
};

}  // namespace kelvora
