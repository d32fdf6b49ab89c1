// The global vehicle settings.
#include "packages/vehicle/vehicle_settings.h"

#include "engine/core/context.h"

namespace kel::vehicle {

VehicleSettings& VehicleSettings::Get() { return ContextState<VehicleSettings>(); }

}  // namespace kel::vehicle
