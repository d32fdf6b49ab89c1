// The on-screen driving controls.
#include "packages/vehicle/mobile_controls.h"

namespace kel::vehicle {

// Keeps the last enabled controls in a static slot; disabling lets go of all inputs and empties
// the slot only if it still holds this object.
Ref<MobileControls> MobileControls::active_;

MobileControls* MobileControls::Active() { return active_.Get(); }

void MobileControls::Release() {
  throttle = brake = steer = 0.f;
  handbrake = false;
}

void MobileControls::OnEnable() { active_ = this; }

void MobileControls::OnDisable() {
  Release();
  if (active_.Get() == this) active_.Reset();
}

}  // namespace kel::vehicle
