// Handling parameters: what makes one vehicle drive differently from another.
#pragma once

#include "engine/core/math.h"

namespace kel::vehicle {

enum class Drive { Front, Rear, All };

struct VehicleHandling {
  float mass = 1200.f;  ///< kg
  /// Centre of mass in the vehicle's local space; a low one keeps it on its wheels.
  Vector3 centerOfMass{0.f, -0.45f, 0.1f};
  Drive drive = Drive::Rear;
  float maxEngineForce = 5200.f;  ///< N, shared by the driven wheels
  float reverseForceFactor = 0.6f;
  float maxSpeedKmh = 160.f;
  float maxReverseKmh = 30.f;
  float maxBrake = 55.f;        ///< impulse per wheel per fixed step, N·s
  float handbrake = 45.f;       ///< on the rear wheels
  float rollingBrake = 1.5f;    ///< per wheel when coasting (it brings a coasting car to rest)
  float maxSteerAngle = 35.f;   ///< degrees, at a stand-still
  float highSpeedSteerAngle = 12.f;  ///< degrees, at top speed
  float steerSpeed = 140.f;     ///< degrees per second
  // Wheels and suspension.
  float wheelBase = 2.6f;       ///< front to rear axle, m
  float trackWidth = 1.6f;      ///< left to right wheel, m
  float axleHeight = 0.f;       ///< suspension mount height in local space, m
  float wheelRadius = 0.34f;
  float suspensionRestLength = 0.35f;
  float suspensionStiffness = 28.f;
  float dampingCompression = 4.4f;
  float dampingRelaxation = 3.6f;
  float maxSuspensionTravel = 0.3f;
  float frictionSlip = 1.6f;
  float rollInfluence = 0.08f;
  // Gearbox and engine, for the dashboard.
  int gears = 5;
  float idleRpm = 800.f;
  float maxRpm = 6500.f;

  /// The game's vehicle classes.
  static VehicleHandling Sedan();
  static VehicleHandling Sports();
  static VehicleHandling Truck();
  static VehicleHandling Buggy();
};

}  // namespace kel::vehicle
