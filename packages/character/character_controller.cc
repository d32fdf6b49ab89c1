// The on-foot character's movement and its camera.
#include "packages/character/character_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/core/time.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"

namespace kel::character {

// Moves the character by setting its body's velocity directly. Update gathers the input once per
// frame, merging the on-screen controls with the input axes; FixedUpdate tests the ground and
// applies that input once per physics step. ThirdPersonCamera works separately in LateUpdate, so
// it follows the target after the frame's Update calls.
void CharacterController::Awake() {
  if (auto* rb = GetComponent<Rigidbody>()) {
    rb->freezeRotation = true;
    rb->interpolate = true;
    rb->angularDrag = 0.f;  // the controller sets the turn rate every step
  }
}

void CharacterController::Update() {
  turn_ = Input::GetAxis("Horizontal");
  walk_ = Input::GetAxis("Vertical");
  Engine::Current().Input().Bindings().Define("Run", Key::LeftShift);  // kept when the game bound it already
  run_ = Input::GetButton("Run");
  // Held until the next fixed step, because the press is reported for one frame and a frame may
  // pass with no fixed step in it.
  if (Input::GetButtonDown("Jump")) jumpRequested_ = true;
  GameObject* controlsObject = onFootControls.Get();
  FootControls* controls = controlsObject && controlsObject->ActiveInHierarchy() ? controlsObject->GetComponent<FootControls>() : nullptr;
  if (controls) {
    // The stronger input wins and keeps its sign: an axis at 0.3 against an on-screen -0.8 gives
    // -0.8, and a tie keeps the axis.
    if (std::fabs(controls->move.x) > std::fabs(turn_)) turn_ = controls->move.x;
    if (std::fabs(controls->move.y) > std::fabs(walk_)) walk_ = controls->move.y;
    run_ = run_ || controls->run;
    if (controls->jump) jumpRequested_ = true;
    controls->jump = false;
  }
  turn_ = mathf::Clamp(turn_, -1.f, 1.f);
  walk_ = mathf::Clamp(walk_, -1.f, 1.f);
}

void CharacterController::FixedUpdate() {
  auto* rb = GetComponent<Rigidbody>();
  if (!rb) return;
  auto* capsule = GetComponent<CapsuleCollider>();
  // For a 1.8 m capsule the ray below is 0.9 + 0.1 = 1.0 m long and ends 0.1 m under the feet,
  // which tolerates a small gap.
  float halfHeight = capsule ? capsule->height * 0.5f : 0.9f;
  Vector3 center = transform().Position() + (capsule ? capsule->center.value() : Vector3{0.f, halfHeight, 0.f});
  // The ray starts inside the capsule, which it does not see.
  grounded_ = Physics::Raycast(center, -Vector3::Up(), halfHeight + 0.1f);

  Vector3 v = rb->Velocity();
  Vector3 forward = transform().Forward();
  forward = Vector3{forward.x, 0.f, forward.z}.Normalized();
  float speed = walk_ * (run_ ? runSpeed : walkSpeed);
  // On the ground zero input stops the character; in the air it leaves the horizontal velocity
  // alone, so a jump keeps its momentum.
  if (grounded_ || speed != 0.f) {
    v.x = forward.x * speed;
    v.z = forward.z * speed;
  }
  if (jumpRequested_ && grounded_) v.y = jumpSpeed;
  // Cleared even in the air, so a press made before landing does not fire on touchdown.
  jumpRequested_ = false;
  float yawRate = turn_ * turnSpeed;
  if (v != rb->Velocity()) rb->SetVelocity(v);
  if (yawRate != rb->AngularVelocity().y) rb->SetAngularVelocity({0.f, yawRate, 0.f});
}

void ThirdPersonCamera::LateUpdate() {
  GameObject* go = target.Get();
  if (!go) return;
  const Transform& t = go->transform();
  Vector3 f = t.Forward();
  Vector3 flat = Vector3{f.x, 0.f, f.z}.Normalized();
  if (flat == Vector3{}) flat = Vector3::Forward();
  Vector3 wanted = t.Position() - flat * distance + Vector3{0.f, height, 0.f};
  // Exponential, so the catch-up does not depend on the frame rate: at smoothing 10 one 0.1 s
  // frame covers about 63 % of the gap to a still target, the same as two 0.05 s frames.
  float k = smoothing > 0.f ? 1.f - std::exp(-smoothing * Time::DeltaTime()) : 1.f;
  transform().SetPosition(Vector3::Lerp(transform().Position(), wanted, k));
  transform().LookAt(t.Position() + Vector3{0.f, 1.5f, 0.f});
}

GameObject* CreateCharacter(std::string name, Vector3 positionWS) {
  GameObject* go = GameObject::Create(std::move(name));
  go->transform().SetPosition(positionWS);
  auto* capsule = go->AddComponent<CapsuleCollider>();
  capsule->radius = 0.3f;
  capsule->height = 1.8f;
  // Half the height, which puts the capsule's bottom at the object's origin and so the feet at
  // positionWS.
  capsule->center = {0.f, 0.9f, 0.f};
  capsule->friction = 0.f;  // walls and floors do not hold the character back
  go->AddComponent<Rigidbody>()->mass = 70.f;
  go->AddComponent<CharacterController>();
  return go;
}

}  // namespace kel::character
