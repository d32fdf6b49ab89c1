// The level's 35 vehicles: how each looks (body shape, size, paint) and drives (handling by
// class, tuned by price so that dearer vehicles are faster), and the builders of a drivable
// vehicle and of its parked display copy.
#pragma once

#include <string>
#include <string_view>

#include "engine/core/game_object.h"
#include "packages/vehicle/vehicle_handling.h"

namespace kelvora {

enum class BodyShape { Hatch, Sedan, Coupe, Super, Muscle, Pickup, Van, Suv, BoxTruck, Buggy, Monster };

struct VehicleLook {
  std::string_view name;  ///< "C1" … "C33", "C35", "C36"
  BodyShape shape;
  kel::Color paint;
  kel::Color trimPaint;  ///< stripes, cargo box, cage
};

/// Vehicles in template order (the registry's indexes): 35 entries.
inline constexpr int kVehicleCount = 35;
const VehicleLook& LookOf(int index);
/// The handling of template `index`: its shape's class, quickened by its price.
kel::vehicle::VehicleHandling HandlingOf(int index);
/// The handling class a shape drives like ("Sedan", "Sports", "Truck", "Buggy").
std::string_view HandlingClassOf(BodyShape shape);

/// A drivable vehicle of template `index` named `name`, with its wheels following the physics
/// and its sound sources under "All Audio Sources". It carries EnterExitCar.
kel::GameObject* BuildDrivableVehicle(int index, std::string name, kel::Vector3 positionWS, kel::Quaternion rotationWS);
/// The parked display copy of template `index`: the same body with its wheels merged in, a
/// lock sign above it, and EnterExitCar.
kel::GameObject* BuildParkedVehicle(int index, kel::Vector3 positionWS, kel::Quaternion rotationWS);
/// The look of template `index` without its physics or controller (its origin on the ground),
/// with a solid box "Body" fitted to it: a vehicle that something else moves.
kel::GameObject* BuildVehicleLook(int index, std::string name, kel::Vector3 positionWS, kel::Quaternion rotationWS);
/// Height of the vehicle's origin above the ground it stands on, metres.
float RideHeight(const kel::vehicle::VehicleHandling& h);

}  // namespace kelvora
