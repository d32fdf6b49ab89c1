// StuntRun: the player of one stunt level in the "stunt" and "avatar" autoplays. On foot it
// walks to the nearest vehicle it may drive and waits there, facing it, for the start-drive
// button to be pressed; then it drives the level's course ("Course" with its children
// "CoursePoint0", "CoursePoint1", … in driving order) through the stunt start and over the
// ramps, until the run ends. It plays through the gamepad's stick and triggers only, and keeps
// what happened for the run report: each step with its frame and time, and every change of the
// level's cash during the run (ramp contacts, fall-outs).
#pragma once

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "game/autoplay/pilot.h"

namespace kelvora {

class EnterExitPlayer;

class StuntRun : public kel::Behaviour {
 public:
  enum class Phase { WaitForLevel, Walk, AtVehicle, Drive, Ended };

  /// The vehicle the run walks to and drives ("" until chosen).
  const std::string& Vehicle() const { return vehicle_; }
  Phase CurrentPhase() const { return phase_; }
  /// Why the run could not go on ("" while it goes on).
  const std::string& Problem() const { return problem_; }
  /// The line being driven (the course, led in from the vehicle's bay).
  const std::vector<kel::Vector3>& Line() const { return driver_.Line(); }

  /// The steps so far: {"step", "frame", "time", "wallMs"}.
  nlohmann::json steps = nlohmann::json::array();
  /// Each change of the level's cash during the run: {"kind": "ramp" | "fallOut", "cash", "frame", "time"}.
  nlohmann::json penalties = nlohmann::json::array();

  /// Records a step at this frame.
  void Mark(const std::string& what);
  /// From standing at the vehicle: drive once the player sits in it.
  void Go();
  /// Stops steering (the result page is open).
  void End();

  void Update() override;

 private:
  void Choose();
  void Watch();
  /// The course of the scene led in from where the vehicle stands; `strict`: empty when no clear
  /// way leads onto it (else straight for its nearest point).
  std::vector<kel::Vector3> CourseFrom(const kel::Transform& car, bool strict = false) const;

  Phase phase_ = Phase::WaitForLevel;
  bool go_ = false;
  std::string vehicle_, problem_;
  kel::Ref<EnterExitPlayer> player_;
  kel::Ref<kel::GameObject> target_;
  pilot::Walker walker_;
  pilot::LineDriver driver_;
  double phaseStarted_ = 0.0;
  int lastCash_ = -1;
  bool stuntSeen_ = false, controlLost_ = false, lineEnded_ = false;
};

class AutoplayMode;

/// The autoplay of one run of the stunt level already open: to a free vehicle, over the
/// course, ending on the result page (the level benchmark's drive).
std::unique_ptr<AutoplayMode> MakeStuntLevelDrive();

/// The course's points in driving order: the children "CoursePoint0", "CoursePoint1", … of the
/// object "Course" (empty when the scene has none).
std::vector<kel::Vector3> CoursePoints();

}  // namespace kelvora
