// The global vehicle settings.
#include "packages/vehicle/vehicle_settings.h"

#include "engine/core/context.h"
#include "engine/core/engine.h"

namespace kel::vehicle {

VehicleSettings& VehicleSettings::Get() { return ContextState<VehicleSettings>(); }

bool VehicleSettings::EnterExitPressed() const {
  InputState& in = Engine::Current().Input();
  in.Bindings().Define(enterExitAction, enterExitDefaultKey);  // kept when the game bound it already
  return in.GetButtonDown(enterExitAction) || in.GetGamepadButtonDown(enterExitButton);
}

}  // namespace kel::vehicle
