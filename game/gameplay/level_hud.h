// The level's on-screen parts that show the game's state: hold buttons for the on-screen
// driving and on-foot controls, the dashboard's read-out, the minimap's marker, the lock sign
// over each parked vehicle, and the wheels that follow a vehicle's physics.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/prefs/prefs.h"
#include "engine/render/material.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphics.h"
#include "game/localization/observers.h"
#include "packages/character/character_controller.h"
#include "packages/minimap/minimap.h"
#include "packages/vehicle/dashboard.h"
#include "packages/vehicle/mobile_controls.h"

namespace kelvora {

/// A button held down by a pointer (a pedal, a steering arrow, a walk arrow). Its plate darkens
/// while it is held.
class HoldButton : public kel::Behaviour, public kel::PointerDownHandler, public kel::PointerUpHandler,
                   public kel::PointerExitHandler {
 public:
  bool held = false;
  void OnPointerDown(kel::PointerEventData&) override { Hold(true); }
  void OnPointerUp(kel::PointerEventData&) override { Hold(false); }
  void OnPointerExit(kel::PointerEventData&) override { Hold(false); }
  void OnDisable() override { Hold(false); }

 private:
  void Hold(bool down);
};

/// The key hint at the top of the screen: the walking keys on foot, the driving keys at the
/// wheel. Both are lines of the text table with "{Action}" marks for the bound keys.
class ControlsHint : public kel::Behaviour {
 public:
  std::string onFoot, driving;
  kel::Ref<Observer> words;  ///< the hint's observer, which fills in the keys
  void Update() override;
};

/// Feeds the on-screen driving pedals and arrows into the vehicle package's MobileControls
/// on the same object.
class DrivingControlsView : public kel::Behaviour {
 public:
  kel::Ref<HoldButton> throttle, brake, left, right, handbrake;
  void Update() override;
};

/// Feeds the on-screen walk arrows and buttons into the character's FootControls on the same
/// object.
class FootControlsView : public kel::Behaviour {
 public:
  kel::Ref<HoldButton> forward, back, left, right, run;
  void Update() override;
};

/// The dashboard's read-out: speed, gear and the rev bar.
class DashboardView : public kel::Behaviour {
 public:
  kel::Ref<kel::vehicle::Dashboard> dashboard;
  kel::Ref<kel::Text> speed, gear;
  kel::Ref<kel::Image> revs;
  void Update() override;

 private:
  int shownSpeed_ = -1;
  int shownGear_ = -100;
};

/// Moves the minimap's marker: the driven vehicle while the player drives, else the player.
class MinimapView : public kel::Behaviour {
 public:
  kel::Ref<kel::minimap::Minimap> minimap;
  kel::Ref<kel::GameObject> player;
  /// The marker and a smaller dot ahead of it that shows the heading, inside `map`.
  kel::Ref<kel::RectTransform> map, marker, heading;
  void LateUpdate() override;
};

/// The lock sign over a parked vehicle: a padlock, green and open when the vehicle may be
/// driven, red and shut when it must be bought, amber for videos, blue for ramp jumps and
/// violet for a social action. It looks at the player's state twice a second.
class ParkedLockSign : public kel::Behaviour {
 public:
  enum class State { Free, Cash, Videos, RampJumps, Social };
  std::shared_ptr<kel::Material> paint;
  kel::Ref<kel::GameObject> shackleOpen, shackleShut;
  /// Seconds between looks; each sign starts at its own offset so they do not all look at once.
  float period = 0.5f;
  float offset = 0.f;

  /// What the sign shows for `vehicle` now.
  static State StateOf(const std::string& vehicle);
  static kel::Color ColorOf(State state);
  State Shown() const { return shown_; }
  void Refresh();
  void Start() override { Refresh(); }
  void Update() override;

 private:
  State shown_ = State::Free;
  double next_ = 0.0;
  // The store and its revision the shown state was worked out of (it reads only preferences).
  const kel::PreferenceStore* storeSeen_ = nullptr;
  std::uint64_t revisionSeen_ = 0;
  std::string vehicleSeen_;
};

/// A parked vehicle comes to rest on its springs within a moment of the level starting and is
/// then put to sleep at once, instead of rocking for seconds until physics lets it sleep.
class ParkedRest : public kel::Behaviour {
 public:
  /// Seconds of settling on the springs.
  float settle = 0.6f;
  void Update() override;

 private:
  float waited_ = 0.f;
};

/// Keyboard and gamepad presses on the lock panel: while the panel is shown the UI's focus
/// navigation is on and the first button it offers is selected, so Enter (or A) presses it and
/// the arrows (or the d-pad) move between its buttons. Off the panel the arrows walk and steer
/// only. Navigation is on again once the level is gone.
class PanelFocus : public kel::Behaviour {
 public:
  /// The panel's buttons, most wanted first.
  std::vector<kel::Ref<kel::GameObject>> buttons;
  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Update() override;

 private:
  void SelectOffered();
};

/// Places the wheel objects of a vehicle where its physics wheels are, while it moves.
class WheelVisuals : public kel::Behaviour {
 public:
  /// Front left, front right, rear left, rear right.
  std::vector<kel::Ref<kel::GameObject>> wheels;
  void LateUpdate() override;
  void RemapReferences(const kel::ObjectRemap& remap) override {
    for (auto& w : wheels) w.Remap(remap);
  }
};

}  // namespace kelvora
