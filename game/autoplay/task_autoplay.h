// TaskAutoplay: the player of the "task" autoplay inside "KelvoraGame_TaskMode". It walks the
// on-foot player to the fastest free vehicle, presses start-drive, drives along the streets to
// the glowing start beacon, confirms the task's pop-up, and chases the thief — along the
// streets towards it, straight at it once it is in sight — until the thief is caught (the
// result page) or the time is up (the fail page). It plays through a person's inputs only:
// the gamepad's stick and triggers and taps on the buttons; it knows the city's streets, as a
// player who has played it does.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "game/autoplay/pilot.h"

namespace kelvora {

class EnterExitCar;
class EnterExitPlayer;
struct StreetMap;
class Timer;

class TaskAutoplay : public kel::Behaviour {
 public:
  enum class Step { WaitForLevel, WalkToVehicle, PressDrive, DriveToStart, ConfirmTask, Chase, Done };

  /// Seconds any one step before the chase may take before the run is given up.
  float stepTimeout = 90.f;

  // What the level came to, for the report.
  std::string vehicle;          ///< the vehicle driven
  std::string thiefKind;        ///< "on foot" or "vehicle"
  std::string outcome;          ///< "caught", "time up", or what stopped the run
  float timeLeft = -1.f;        ///< seconds on the count-down at the catch or the fail
  double chaseSeconds = 0.0;    ///< from the OK to the catch or the fail
  /// When the result or fail page opened: wall milliseconds from the process start (the run
  /// report's clock), and seconds of game time.
  double pageWallMs = 0.0, pageGameSeconds = 0.0;

  Step CurrentStep() const { return step_; }
  void Update() override;

 private:
  void Enter(Step step);
  void Finish(std::string why);
  /// Drives towards `goal` along the streets; straight at it when `direct`.
  void DriveTowards(EnterExitCar& car, kel::Vector3 goal, bool direct);
  void SteerAlong(EnterExitCar& car);
  bool WalkTo(kel::GameObject& target);
  kel::GameObject* PickVehicle() const;

  Step step_ = Step::WaitForLevel;
  double stepStarted_ = 0.0;
  double chaseStarted_ = 0.0;
  double nextTapAt_ = 0.0;
  double nextPlanAt_ = 0.0;
  double lastProgressAt_ = 0.0;
  pilot::Walker walker_;
  double reverseUntil_ = 0.0;
  float reverseSteer_ = 0.f;
  bool running_ = false;
  kel::Vector3 lastPosition_;
  kel::Ref<EnterExitPlayer> player_;
  kel::Ref<kel::GameObject> target_, start_, thief_;
  // What it looks at on the screen: the map, the pop-up's OK and the count-down.
  kel::Ref<kel::GameObject> map_, ok_;
  kel::Ref<Timer> timer_;
  std::shared_ptr<const StreetMap> streets_;
  std::vector<kel::Vector3> line_;
};

}  // namespace kelvora
