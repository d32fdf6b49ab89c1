// The vehicle classes' handling.
#include "packages/vehicle/vehicle_handling.h"

namespace kel::vehicle {

// Builds the parameter sets of the vehicle classes. The sedan is the struct's defaults unchanged;
// the others start from those defaults and overwrite chosen fields. A changed default therefore
// reaches each class that leaves the field alone, as all of them do with axleHeight. Callers get a
// value of their own and can alter it freely.
VehicleHandling VehicleHandling::Sedan() { return {}; }

VehicleHandling VehicleHandling::Sports() {
  VehicleHandling h;
  h.mass = 1100.f;
  h.centerOfMass = {0.f, -0.5f, 0.f};
  h.drive = Drive::All;
  // Shared by four driven wheels, this is 2125 N each.
  h.maxEngineForce = 8500.f;
  h.maxSpeedKmh = 230.f;
  h.maxBrake = 70.f;
  h.maxSteerAngle = 32.f;
  h.highSpeedSteerAngle = 8.f;
  h.steerSpeed = 180.f;
  h.wheelBase = 2.5f;
  h.trackWidth = 1.7f;
  h.wheelRadius = 0.33f;
  h.suspensionRestLength = 0.25f;
  h.suspensionStiffness = 40.f;
  h.dampingCompression = 5.2f;
  h.dampingRelaxation = 4.4f;
  h.frictionSlip = 2.0f;
  h.rollInfluence = 0.05f;
  h.gears = 6;
  h.maxRpm = 8000.f;
  return h;
}

VehicleHandling VehicleHandling::Truck() {
  VehicleHandling h;
  h.mass = 2600.f;
  h.centerOfMass = {0.f, -0.3f, 0.3f};
  h.drive = Drive::Rear;
  // More force than the sedan but less for its mass: about 3.7 N per kg against 4.3.
  h.maxEngineForce = 9500.f;
  h.maxSpeedKmh = 120.f;
  h.maxReverseKmh = 20.f;
  h.maxBrake = 110.f;
  h.handbrake = 90.f;
  h.rollingBrake = 3.f;
  h.maxSteerAngle = 30.f;
  h.highSpeedSteerAngle = 10.f;
  h.steerSpeed = 90.f;
  h.wheelBase = 3.6f;
  h.trackWidth = 1.9f;
  h.wheelRadius = 0.45f;
  h.suspensionRestLength = 0.4f;
  h.suspensionStiffness = 22.f;
  h.dampingCompression = 4.f;
  h.dampingRelaxation = 3.2f;
  h.frictionSlip = 1.3f;
  h.rollInfluence = 0.12f;
  // Six gears over 120 km/h make bands of 20 km/h.
  h.gears = 6;
  h.idleRpm = 600.f;
  h.maxRpm = 3500.f;
  return h;
}

VehicleHandling VehicleHandling::Buggy() {
  VehicleHandling h;
  h.mass = 800.f;
  h.centerOfMass = {0.f, -0.55f, 0.f};
  h.drive = Drive::All;
  h.maxEngineForce = 5600.f;
  h.maxSpeedKmh = 150.f;
  h.maxBrake = 40.f;
  h.handbrake = 35.f;
  h.maxSteerAngle = 38.f;
  h.highSpeedSteerAngle = 14.f;
  h.steerSpeed = 200.f;
  h.wheelBase = 2.3f;
  h.trackWidth = 1.7f;
  h.wheelRadius = 0.4f;
  h.suspensionRestLength = 0.5f;
  h.suspensionStiffness = 18.f;
  h.dampingCompression = 3.8f;
  h.dampingRelaxation = 3.f;
  // Only this class raises the travel above the default 0.3, alongside the longest rest length of
  // the four.
  h.maxSuspensionTravel = 0.45f;
  h.frictionSlip = 1.8f;
  h.rollInfluence = 0.06f;
  h.gears = 4;
  h.maxRpm = 7000.f;
  return h;
}

}  // namespace kel::vehicle
