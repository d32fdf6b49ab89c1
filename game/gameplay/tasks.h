// The mission tasks of "KelvoraGame_TaskMode": one task of the theme is chosen when the scene
// loads (TasksOn); reaching its start trigger shows the map and, a moment later, the task's
// pop-up (TaskTrigger, TaskPopUpHandler); its OK button starts the 61-second count-down
// (Timer), whose end fails the level. Catching the thief completes it: a thief on foot through
// the player vehicle's thief contact (EnterExitCar), a thief vehicle through ThiefCarBlast.
// After a completed task the result page's next button moves on to the next theme
// (OnlyTaskComplete).
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/physics/physics.h"
#include "engine/render/material.h"
#include "engine/ui/graphics.h"
#include "engine/ui/rect_transform.h"
#include "packages/minimap/minimap.h"

namespace kelvora {

/// The task set of one theme; chooses the level's task when it starts.
class TasksOn : public kel::Behaviour {
 public:
  /// The chosen task, shared by the task components; kept until the next choice.
  static inline int TaskNum = 0;
  /// The task objects of this theme (at most five: one text each).
  std::vector<kel::Ref<kel::GameObject>> AllTasksInEachTheme;

  /// Picks `TaskNum` uniformly among the tasks and activates that one.
  void Start() override;
};

/// The task start trigger (a box volume on the same object).
class TaskTrigger : public kel::Behaviour {
 public:
  kel::Ref<kel::GameObject> MapCanvas;  ///< the map overlay
  kel::Ref<kel::GameObject> TaskBg;     ///< the task pop-up (carries TaskPopUpHandler)

  TaskTrigger();
  /// The player's first entry: the map, a log line, the map's target, the volume switched off,
  /// and the pop-up 2.5 s later. Ignored while the fail page shows.
  void OnTriggerEnter(kel::Collider& other) override;
  /// Shows the task pop-up.
  void TaskPopUpDelay();
};

/// The task pop-up: the chosen task's text and its OK button.
class TaskPopUpHandler : public kel::Behaviour {
 public:
  kel::Ref<kel::GameObject> TimerCanvas;  ///< the count-down overlay (its timer starts when shown)
  kel::Ref<kel::GameObject> PauseButt;    ///< the pause button
  kel::Ref<kel::Text> TaskPopUpDescriptions;
  /// The task texts by `TasksOn::TaskNum`.
  std::array<std::string, 5> TaskDescriptions;

  TaskPopUpHandler();
  /// Hides the driving controls and the pause button, and shows the chosen task's text.
  void Start() override;
  /// The OK button: the count-down starts, the pop-up goes, the camera moves back out, and the
  /// pause button and the driving controls come back.
  void Okclick();
};

/// The count-down on the timer overlay's text.
class Timer : public kel::Behaviour {
 public:
  /// Seconds left; stops at the first value at or below zero.
  float TimeCount = 61.f;
  kel::Ref<kel::Text> TextTimer;  ///< the text on this object, taken when the timer starts
  /// The time-up has not been handled yet.
  bool Once = true;

  /// "MM:SS" for `seconds` left: whole minutes and the remaining seconds, each rounded to the
  /// nearest whole number and shown with at least two digits (59.7 shows 00:60, 61 shows 01:01).
  /// Time past zero shows 00:00.
  static std::string Display(float seconds);

  void Start() override;
  /// Counts down by the frame's time; at zero fails the level unless it is already complete.
  void Update() override;
};

/// On a thief vehicle, with a trigger volume: the player's vehicle running into it blows it up
/// and completes the mission two seconds later.
class ThiefCarBlast : public kel::Behaviour {
 public:
  kel::Ref<kel::GameObject> CarBlastParticle;  ///< the explosion effect
  kel::Ref<kel::GameObject> CarBody;           ///< the body mesh, burnt by the blast
  std::shared_ptr<kel::Material> NewMaterial;  ///< the burnt look

  ThiefCarBlast();
  void OnTriggerEnter(kel::Collider& other) override;
  /// Completes the mission on the player's vehicle, then asks for the leaderboard.
  void DelayMissionComplete();
  /// Hides the driving controls.
  void DelayDoubleRewardPopUp();

 private:
  bool blasted_ = false;
};

/// The task-mode result page's next button.
class OnlyTaskComplete : public kel::Behaviour {
 public:
  /// The theme after the stored one ("LevelNo" 0 → 1 → 2 → 3 → 0), then the scene again, as a
  /// fresh run.
  void OnNextClick();
};

/// The thief's and the start trigger's markers on the map overlay, for the task whose thief is
/// active (the player's own marker is the map's).
class TaskMapMarkers : public kel::Behaviour {
 public:
  struct Task {
    kel::Ref<kel::GameObject> thief, trigger;
  };
  kel::Ref<kel::minimap::Minimap> minimap;
  kel::Ref<kel::RectTransform> map;  ///< the map picture the markers sit on
  kel::Ref<kel::RectTransform> thiefMarker, triggerMarker;
  std::vector<Task> tasks;
  void LateUpdate() override;
};

/// The explosion of a caught thief vehicle: its pieces (children) fly out and grow while they
/// fade, over `duration` seconds, then hide.
class BlastEffect : public kel::Behaviour {
 public:
  float duration = 1.6f;
  void OnEnable() override;
  void Update() override;

 private:
  float age_ = 0.f;
  std::vector<kel::Vector3> startScales_;
};

}  // namespace kelvora
