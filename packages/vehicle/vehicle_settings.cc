// The global vehicle settings.
#include "packages/vehicle/vehicle_settings.h"

#include "engine/core/context.h"
#include "engine/core/engine.h"

namespace kel::vehicle {

VehicleSettings& VehicleSettings::Get() { return ContextState<VehicleSettings>(); }

void VehicleSettings::DefineEnterExit() const {
  Engine::Current().Input().Bindings().Define(enterExitAction, enterExitDefaultKey);  // kept when the game bound it already
}

bool VehicleSettings::EnterExitPressed() const {
  DefineEnterExit();
  InputState& in = Engine::Current().Input();
  return in.GetButtonDown(enterExitAction) || in.GetGamepadButtonDown(enterExitButton);
}

}  // namespace kel::vehicle
