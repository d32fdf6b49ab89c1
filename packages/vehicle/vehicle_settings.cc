// The global vehicle settings.
#include "packages/vehicle/vehicle_settings.h"

#include "engine/core/context.h"
#include "engine/core/engine.h"

namespace kel::vehicle {

VehicleSettings& VehicleSettings::Get() { return ContextState<VehicleSettings>(); }

bool VehicleSettings::EnterExitPressed() const {
  const InputState& in = Engine::Current().Input();
  return in.GetKeyDown(enterExitKey) || in.GetGamepadButtonDown(enterExitButton);
}

}  // namespace kel::vehicle
