// GarageAutoplay: the player of the "garage" autoplay inside a level. It walks the on-foot
// player to a vehicle it may drive, reads the lock panel, presses the start-drive button,
// drives a few metres and gets out with F; then walks to a locked vehicle, buys it when the
// cash covers the price (otherwise watches videos towards it, when there is a network) and
// drives it. It plays through a person's inputs only: the gamepad's left stick and trigger,
// the F key, and taps on the panel's buttons. It keeps the panels it read (vehicle and what
// was offered) and the purchases for the run report.
#pragma once

#include <nlohmann/json.hpp>

#include <string>
#include <string_view>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "game/autoplay/pilot.h"

namespace kelvora {

class EnterExitPlayer;

class GarageAutoplay : public kel::Behaviour {
 public:
  enum class Step {
    WaitForLevel,
    WalkToFree,
    PressDrive,
    Drive,
    Stop,
    GetOut,
    WalkToLocked,
    Unlock,
    WaitForVideo,
    PressDriveLocked,
    DriveLocked,
    StopLocked,
    Done,
  };

  /// The outcome offline without the cash for any locked vehicle: the video button was tried
  /// and, as videos need the network, nothing could be unlocked.
  static constexpr std::string_view kOffline = "offline without cash: the video unlock needs the network";

  /// Seconds any one step may take before the run is given up.
  float stepTimeout = 90.f;
  /// Metres driven in each vehicle.
  float driveDistance = 8.f;
  /// Each vehicle's panel as first read: {"vehicle", "offered": [...]}.
  nlohmann::json panelStates = nlohmann::json::array();
  /// {"vehicle", "by": "cash" | "videos", "cost" or "videos"}.
  nlohmann::json purchases = nlohmann::json::array();

  Step CurrentStep() const { return step_; }
  /// "done", or what stopped the run.
  const std::string& Outcome() const { return outcome_; }

  void Update() override;

 private:
  void Enter(Step step);
  void Finish(const std::string& outcome);
  void SetStick(float x, float y, float throttle = 0.f);
  void TapF();
  /// Walks towards the point beside `vehicle` nearest the player and turns to face it; true
  /// once the panel shows that vehicle.
  bool Approach(kel::GameObject& vehicle);
  /// Drives until `driveDistance` metres from where the vehicle started; true once there.
  bool DriveAhead();
  /// Brakes to a stop; true once stopped.
  bool Halt();
  void RecordPanel();
  kel::GameObject* PickFree() const;
  kel::GameObject* PickLocked() const;
  EnterExitPlayer* Player() const;

  Step step_ = Step::WaitForLevel;
  double stepStarted_ = 0.0;
  std::string outcome_;
  kel::Ref<EnterExitPlayer> player_;
  kel::Ref<kel::GameObject> target_;
  std::string targetName_;
  kel::Vector3 driveStart_, driveGoal_;
  pilot::Walker walker_;
  double nextTapAt_ = 0.0;
  int videosWatched_ = 0;
  int videosBefore_ = 0;
  bool fDown_ = false;
  std::vector<std::string> recorded_;
};

}  // namespace kelvora
