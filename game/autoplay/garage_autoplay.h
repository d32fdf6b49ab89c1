// GarageAutoplay: a built-in player for the level's garage. It walks the on-foot player to a
// vehicle it may drive, reads the lock panel, presses the start-drive button, drives a few
// metres and gets out with F; then walks to a locked vehicle, buys it when the cash covers the
// price (otherwise watches videos towards it, when there is a network) and drives it. It plays
// through a person's inputs only: the gamepad's left stick and triggers, the F key, and taps on
// the panel's buttons. The run report gains "panelStates" (each vehicle's panel as first seen:
// what it offered) and "purchases", and "autoplay" the outcome.
#pragma once

#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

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

  /// Seconds any one step may take before the run is given up.
  float stepTimeout = 90.f;
  /// Metres driven in each vehicle.
  float driveDistance = 8.f;
  /// Ends the application when the run is over.
  bool quitWhenDone = true;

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
  kel::Vector3 lastPosition_;
  double lastProgressAt_ = 0.0;
  double nextTapAt_ = 0.0;
  int videosWatched_ = 0;
  int videosBefore_ = 0;
  bool fDown_ = false;
  std::vector<std::string> recorded_;
};

}  // namespace kelvora
