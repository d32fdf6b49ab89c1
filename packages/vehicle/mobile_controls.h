// The on-screen driving controls as input values. The UI's buttons and pedals write them;
// vehicles read the controls whose object is active.
#pragma once

#include "engine/core/component.h"
#include "engine/core/object.h"

namespace kel::vehicle {

class MobileControls : public Behaviour {
 public:
  float throttle = 0.f;  ///< 0 to 1
  float brake = 0.f;     ///< 0 to 1 (reverses once stopped)
  float steer = 0.f;     ///< -1 (left) to 1 (right)
  bool handbrake = false;

  /// The controls shown now (the last enabled), or null.
  static MobileControls* Active();
  /// Lets go of everything.
  void Release();

  void OnEnable() override;
  void OnDisable() override;

 private:
  static Ref<MobileControls> active_;
};

}  // namespace kel::vehicle
