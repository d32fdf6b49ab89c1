// The global vehicle settings.
#include "packages/vehicle/vehicle_settings.h"

namespace kel::vehicle {

VehicleSettings& VehicleSettings::Get() {
  static VehicleSettings settings;
  return settings;
}

void VehicleSettings::ResetToDefaults() { Get() = VehicleSettings{}; }

}  // namespace kel::vehicle
