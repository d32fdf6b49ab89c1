// Triggers of the stunt run. EnterStartStunts stands where the run begins: once the player's
// vehicle passes it, the first collision takes control away and coming to rest completes the
// level (EnterExitCar).
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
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
};

}  // namespace kelvora
