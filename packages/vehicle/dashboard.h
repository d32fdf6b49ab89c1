// The dashboard: speed, gear and revs of the vehicle it is bound to, as plain values for the
// dashboard's display.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "packages/vehicle/vehicle_controller.h"

namespace kel::vehicle {

class Dashboard : public Behaviour {
 public:
  /// Binds the dashboard to a vehicle (null unbinds).
  void SetVehicle(VehicleController* vehicle);
  VehicleController* Vehicle() const { return vehicle_.Get(); }

  // As of the last frame; zeros while unbound.
  float speedKmh = 0.f;  ///< absolute
  int gear = 0;          ///< -1 reverse, 0 neutral, 1 …
  float rpm = 0.f;
  bool engineRunning = false;

  /// "R", "N" or the gear's number.
  std::string GearText() const;

  void Update() override;

 private:
  Ref<VehicleController> vehicle_;
};

}  // namespace kel::vehicle
