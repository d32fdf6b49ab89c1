// The vehicle controller: reads the driver's input (keyboard, gamepad, on-screen controls)
// and drives Bullet's raycast vehicle with this vehicle's handling.
#pragma once

#include <cstdint>
#include <string>

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics.h"
#include "packages/vehicle/vehicle_handling.h"

namespace kel::vehicle {

class VehicleController : public Behaviour {
 public:
  VehicleController();

  VehicleHandling handling;
  /// The driver's input reaches the vehicle only while this is set.
  bool canControl = false;
  /// The engine runs (drives and revs); "StartEngine" by message sets it.
  bool engineRunning = false;

  // What the vehicle does, as of the last frame (read by the dashboard and the game).
  float throttleInput = 0.f, brakeInput = 0.f, steerInput = 0.f;
  bool handbrakeInput = false;
  float steerAngle = 0.f;  ///< degrees, positive to the right
  float speedKmh = 0.f;    ///< along the vehicle's forward axis; negative backwards
  int currentGear = 0;     ///< -1 reverse, 0 neutral, 1 …
  float engineRpm = 0.f;

  /// The controller on `object` or its nearest parent, or null.
  static VehicleController* FindOn(GameObject& object);
  /// Starts the engine (the "StartEngine" message).
  void StartEngine();
  void KillEngine();
  /// Whether the vehicle lies tilted more than 70 degrees from upright.
  bool IsOverturned() const;
  int WheelCount() const;
  /// Where wheel `i` is and how it is turned, for drawing; 0 front left, 1 front right,
  /// 2 rear left, 3 rear right.
  WheelState Wheel(int i) const;

  void Awake() override;
  void Update() override;
  void FixedUpdate() override;

 private:
  void ReadInput();
  void UpdateGearbox();
  void CheckAutoReset(float dt, Rigidbody* body);
  bool HoldsIdleControls(const RaycastVehicle& vehicle) const;
  float overturnedTime_ = 0.f;
  // The object's raycast vehicle and body as GetComponent finds them, found again when the
  // scene's make-up changed (every fixed step asks; a copy finds its own).
  struct Parts {
    RaycastVehicle* vehicle = nullptr;
    Rigidbody* body = nullptr;
    std::uint64_t makeUp = ~0ull;
    Parts() = default;
    Parts(const Parts&) {}
    Parts& operator=(const Parts&) { return *this; }
  };
  const Parts& FindParts();
  Parts parts_;
};

/// A vehicle object as scenes make it: rigid body, raycast vehicle, a box chassis of `size`
/// (a child named "Body") and the controller with `handling`.
GameObject* CreateVehicle(std::string name, const VehicleHandling& handling, Vector3 positionWS,
                          Quaternion rotationWS = Quaternion::Identity(), Vector3 size = {1.8f, 1.f, 4.2f});

}  // namespace kel::vehicle
