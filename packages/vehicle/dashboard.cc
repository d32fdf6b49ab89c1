// The dashboard's values.
#include "packages/vehicle/dashboard.h"

#include <cmath>

namespace kel::vehicle {

// Copies the vehicle's readings into plain fields on update and at once when the vehicle is set;
// without one they read zero and not running. Speed loses its sign, so -20 shows as 20.
void Dashboard::SetVehicle(VehicleController* vehicle) {
  vehicle_ = vehicle;
  Update();
}

std::string Dashboard::GearText() const {
  if (gear < 0) return "R";
  if (gear == 0) return "N";
  return std::to_string(gear);
}

void Dashboard::Update() {
  VehicleController* v = vehicle_.Get();
  speedKmh = v ? std::fabs(v->speedKmh) : 0.f;
  gear = v ? v->currentGear : 0;
  rpm = v ? v->engineRpm : 0.f;
  engineRunning = v && v->engineRunning;
}

}  // namespace kel::vehicle
