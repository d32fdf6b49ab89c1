// The driving camera's modes.
#include "packages/vehicle/driving_camera.h"

#include <cmath>

#include "engine/core/time.h"

namespace kel::vehicle {

// Places the camera's transform in LateUpdate, relative to the target's transform. Mode switches
// and a new target only record state and raise snap_; the next LateUpdate with a live target does
// the move and clears the flag. Only the third-person mode eases towards its place, while the
// others are set outright in each frame.
Ref<DrivingCamera> DrivingCamera::instance_;

DrivingCamera* DrivingCamera::Instance() { return instance_.Get(); }

void DrivingCamera::Awake() { instance_ = this; }

void DrivingCamera::ChangeCamera() {
  ++cameraSwitchCount;
  // From index 3 the increment gives 4, which wraps to 0 (TPS). The negative check covers a value
  // written to the public counter from outside.
  if (cameraSwitchCount >= kModeCount || cameraSwitchCount < 0) cameraSwitchCount = 0;
  ChangeCamera(static_cast<CameraMode>(cameraSwitchCount));
}

void DrivingCamera::ChangeCamera(CameraMode mode) {
  cameraMode = mode;
  cameraSwitchCount = static_cast<int>(mode);
  snap_ = true;
}

void DrivingCamera::SetTarget(GameObject* vehicle) {
  target_ = vehicle;
  snap_ = true;
}

void DrivingCamera::LateUpdate() {
  GameObject* target = target_.Get();
  if (!target) return;
  Transform& t = transform();
  const Transform& car = target->transform();
  Vector3 carPos = car.Position();
  Vector3 forward = car.Forward();
  Vector3 flat{forward.x, 0.f, forward.z};
  flat = flat.Normalized();
  // A car pointing straight up or down leaves no horizontal direction, so world forward stands in.
  if (flat == Vector3{}) flat = Vector3::Forward();
  switch (cameraMode) {
    case CameraMode::TPS: {
      Vector3 wanted = carPos - flat * tpsDistance + Vector3{0.f, tpsHeight, 0.f};
      // The exponential keeps the catch-up independent of the frame rate: with a smoothing of 8
      // and a 1/60 s frame, k is about 0.125. A snap uses 1 and lands on the spot.
      float k = snap_ ? 1.f : 1.f - std::exp(-tpsSmoothing * Time::DeltaTime());
      t.SetPosition(Vector3::Lerp(t.Position(), wanted, k));
      t.LookAt(carPos + Vector3{0.f, 1.f, 0.f});
      break;
    }
    case CameraMode::FPS:
      t.SetPositionAndRotation(car.TransformPoint({0.f, 0.9f, 0.4f}), car.Rotation());
      break;
    case CameraMode::WHEEL:
      t.SetPositionAndRotation(car.TransformPoint({1.2f, 0.2f, 0.8f}), car.Rotation());
      break;
    case CameraMode::TOP:
      t.SetPositionAndRotation(carPos + Vector3{0.f, topHeight, 0.f},
                               Quaternion::Euler(90.f, std::atan2(flat.x, flat.z) * mathf::kRad2Deg, 0.f));
      break;
  }
  snap_ = false;
}

}  // namespace kel::vehicle
