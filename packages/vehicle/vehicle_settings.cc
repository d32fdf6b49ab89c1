// The global vehicle settings.
#include "packages/vehicle/vehicle_settings.h"

#include "engine/core/engine.h"

namespace kel::vehicle {

VehicleSettings& VehicleSettings::Get() {
  static VehicleSettings settings;
  return settings;
}

bool VehicleSettings::EnterExitPressed() const {
  const InputState& in = Engine::Current().Input();
  return in.GetKeyDown(enterExitKey) || in.GetGamepadButtonDown(enterExitButton);
}

void VehicleSettings::ResetToDefaults() { Get() = VehicleSettings{}; }

}  // namespace kel::vehicle
