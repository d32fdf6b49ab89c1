// The driving camera: follows its target vehicle in one of its modes. The scene's camera
// sits in a static slot.
#pragma once

#include "engine/core/component.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"

namespace kel::vehicle {

enum class CameraMode {
  TPS,    ///< third person, behind and above
  FPS,    ///< on the bonnet
  WHEEL,  ///< beside the front right wheel
  TOP,    ///< straight above
};

class DrivingCamera : public Behaviour {
 public:
  static constexpr int kModeCount = 4;

  CameraMode cameraMode = CameraMode::TPS;
  /// The mode-switch counter: the index of the current mode; ChangeCamera moves it on and
  /// starts over at the first mode once it reaches the number of modes.
  int cameraSwitchCount = 0;
  /// Third-person follow distance and height, metres.
  float tpsDistance = 6.f;
  float tpsHeight = 2.f;
  /// How quickly the third-person view catches up, per second.
  float tpsSmoothing = 8.f;
  float topHeight = 25.f;

  /// The scene's driving camera (the last one woken), or null.
  static DrivingCamera* Instance();

  /// The next mode.
  void ChangeCamera();
  void ChangeCamera(CameraMode mode);
  void SetTarget(GameObject* vehicle);
  GameObject* Target() const { return target_.Get(); }

  void Awake() override;
  void LateUpdate() override;

 private:
  static Ref<DrivingCamera> instance_;
  Ref<GameObject> target_;
  bool snap_ = true;
};

}  // namespace kel::vehicle
