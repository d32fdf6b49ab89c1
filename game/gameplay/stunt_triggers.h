// Triggers of the stunt run. EnterStartStunts stands where the run begins: once the player's
// vehicle passes it, the first collision takes control away and coming to rest completes the
// level (EnterExitCar).
#pragma once

#include <array>
#include <utility>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/physics/physics.h"

namespace kelvora {

/// The name of the mission scene, where no stunt run starts or completes.
inline constexpr const char* kTaskModeSceneName = "KelvoraGame_TaskMode";

/// True when the collider belongs to an object whose root is tagged "Player".
bool IsPlayerBody(const kel::Collider& other);

class EnterStartStunts : public kel::Behaviour {
 public:
  /// The stunt run has started; cleared when the result page moves on.
  static inline bool startedstunts = false;
  /// The object tagged "Home", hidden when the run starts.
  kel::Ref<kel::GameObject> SSS;
  /// The dashboard's object, if the scene has one.
  kel::Ref<kel::GameObject> dashboard;
  /// The camera has been reset once.
  bool reset = false;

  void Start() override;
  void OnTriggerEnter(kel::Collider& other) override;
  /// The driving camera beside the wheel, back to third person 5 seconds later.
  void SwitchCam();
  /// The driving camera back to third person; only the first reset acts.
  void ResetCam();

 private:
  kel::Routine ResetCamLater();
};

/// On the player's vehicle: lowers the level's cash when its sensor volume meets a ramp, and
/// replaces it after a fall-out.
class PlayerCarReverseFall : public kel::Behaviour {
 public:
  /// The cash values a fall-out leaves.
  std::array<int, 3> scoreValArray{};

  void Start() override;
  void OnTriggerEnter(kel::Collider& other) override;
};

/// A fail volume beside the course: the player's vehicle (or the player) reaching it fails the
/// level. Once the level-complete page shows, the run is over and a fail volume does nothing.
class FailCheck : public kel::Behaviour {
 public:
  void OnTriggerEnter(kel::Collider& other) override;
};

/// The gravel bed before a run-out's tyre wall: a vehicle rolling into it is slowed down to a
/// stop (its body's drag is raised while it is inside).
class GravelTrap : public kel::Behaviour {
 public:
  /// The drag a body has inside the bed.
  float drag = 0.6f;
  void OnTriggerEnter(kel::Collider& other) override;
  void OnTriggerExit(kel::Collider& other) override;

 private:
  std::vector<std::pair<kel::Ref<kel::Rigidbody>, float>> inside_;  // each body and its own drag
};

/// A marker the course carries; it does nothing.
class Re : public kel::Behaviour {};

/// Where the on-foot character ("MyChar") falls off the world: the level starts again, as a
/// fresh run (the stunts-started flag is cleared, or the reloaded run would end at once).
class charFail : public kel::Behaviour {
 public:
  void OnTriggerEnter(kel::Collider& other) override;
};

/// Brings the driving camera close (third-person distance 0.8) as the player passes.
class Triggerrrrrrr : public kel::Behaviour {
 public:
  kel::Ref<kel::GameObject> Camee;  ///< the driving camera's object
  void OnTriggerEnter(kel::Collider& other) override;
};

/// Puts the driving camera back to its distance of 6, 2 seconds after the player passes.
class Exitttt : public kel::Behaviour {
 public:
  static inline kel::Ref<Exitttt> instance;
  kel::Ref<kel::GameObject> Cameee;  ///< the driving camera's object
  void Start() override { instance = this; }
  void OnTriggerEnter(kel::Collider& other) override;
  void Delay();

 private:
  kel::Routine DelayLater();
};

}  // namespace kelvora
