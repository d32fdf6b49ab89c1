// Camera pieces along the stunt run: the checkpoints on the player's vehicle that switch the
// driving camera (CheckTrigger), the anchors that keep an orientation while the vehicle turns
// (stopChildRotation, stopHoodCamRotation), the trackside cameras that follow the driven
// vehicle (WheelCamera, SKR_EngineCamera), and the scripted move for recording a clip (forvideo).
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/physics/physics.h"
#include "packages/vehicle/driving_camera.h"

namespace kelvora {

/// On the player's vehicle: an object named "CamChange2" puts the driving camera beside the
/// wheel for 2.5 s and drops the camera anchor where the vehicle is; an object tagged
/// "CamChange3" gives the anchor the rotation of the vehicle's first child. Both tests are
/// made for every entry, the name first.
class CheckTrigger : public kel::Behaviour {
 public:
  static inline kel::Ref<CheckTrigger> obj;
  /// Seconds the wheel view lasts after a "CamChange2".
  static constexpr float kWheelSeconds = 2.5f;

  void Start() override { obj = this; }
  void OnTriggerEnter(kel::Collider& other) override;
  /// Back to the third-person view.
  void ResetCam();

 private:
  kel::Routine ResetCamLater(float seconds);
};

/// A camera anchor: after every frame's movement it stands at the stored position + (35, 2, 10)
/// and looks at the driving camera's target vehicle. The checkpoints write what it stores.
class stopChildRotation : public kel::Behaviour {
 public:
  static inline kel::Ref<stopChildRotation> obj;
  static constexpr kel::Vector3 kOffset{35.f, 2.f, 10.f};

  kel::Quaternion storedRotation = kel::Quaternion::Identity();
  kel::Vector3 storedPosition;

  void Awake() override { obj = this; }
  void LateUpdate() override;
};

/// On a child of a vehicle (the bonnet camera's mount): keeps the world rotation it had when
/// created while its vehicle turns under it.
class stopHoodCamRotation : public kel::Behaviour {
 public:
  static inline kel::Ref<stopHoodCamRotation> obj;
  kel::Quaternion storedRotation = kel::Quaternion::Identity();

  void Awake() override;
  void Start() override { obj = this; }
  void LateUpdate() override;
};

/// A camera that turns to follow the driven vehicle: after every frame's movement it looks at
/// `currentCar` (the driving camera's target, taken once the camera has one).
class VehicleLookout : public kel::Behaviour {
 public:
  kel::Ref<kel::vehicle::DrivingCamera> drivingCamera;
  kel::Ref<kel::GameObject> currentCar;
  kel::Vector3 targetPosition;

  void Start() override;
  void LateUpdate() override;
};

/// The trackside camera by the wheels' landing line.
class WheelCamera : public VehicleLookout {};
/// The camera on the engine-bay side of the run.
class SKR_EngineCamera : public VehicleLookout {};

/// The scripted shot of the recording scene: the lights come on, the camera flies and turns,
/// the car drives off and smoke appears.
class forvideo : public kel::Behaviour {
 public:
  kel::Ref<kel::GameObject> cam, car, frontlight1, frontlight2, smoke;

  void Start() override;

 private:
  kel::Routine Lights();
  kel::Routine SecondLight();
  kel::Routine Smoke();
};

}  // namespace kelvora
