// The on-foot character: a capsule on an upright rigid body that walks, runs, turns and jumps
// under gravity, its on-screen controls, and a third-person camera that follows it.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace kel::character {

/// The on-screen on-foot controls as input values; the UI's joystick and buttons write them.
class FootControls : public Behaviour {
 public:
  Vector2 move;  ///< x: turn (-1 left … 1 right), y: walk (-1 back … 1 forward)
  bool run = false;
  /// Set by the jump button; the character takes it and clears it.
  bool jump = false;
};

class CharacterController : public Behaviour {
 public:
  float walkSpeed = 2.f;    ///< m/s
  float runSpeed = 5.f;     ///< m/s
  float turnSpeed = 120.f;  ///< degrees per second
  float jumpSpeed = 5.f;    ///< m/s upwards at take-off
  /// The two scene references the game wires: the start-drive button of the lock panel, and
  /// the object of the on-screen on-foot controls (it carries FootControls).
  Ref<GameObject> startDriveButton;
  Ref<GameObject> onFootControls;

  /// Standing on something, as of the last fixed step.
  bool IsGrounded() const { return grounded_; }

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  float turn_ = 0.f, walk_ = 0.f;
  bool run_ = false, jumpRequested_ = false, grounded_ = false;
};

/// Follows a target from behind and above, looking at it.
class ThirdPersonCamera : public Behaviour {
 public:
  Ref<GameObject> target;
  float distance = 4.f;
  float height = 2.f;
  float smoothing = 10.f;  ///< per second; 0 snaps
  void LateUpdate() override;
};

/// An on-foot character as scenes make it: capsule 1.8 m tall (radius 0.3), upright body of
/// 70 kg, controller; its feet at `positionWS`.
GameObject* CreateCharacter(std::string name, Vector3 positionWS);

}  // namespace kel::character
