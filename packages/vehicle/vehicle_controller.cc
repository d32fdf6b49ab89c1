// The vehicle controller: input, engine, brakes, steering, gearbox and the auto-reset.
#include "packages/vehicle/vehicle_controller.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "engine/core/engine.h"
#include "engine/core/time.h"
#include "engine/input/input.h"
#include "packages/vehicle/mobile_controls.h"
#include "packages/vehicle/vehicle_settings.h"

namespace kel::vehicle {

namespace {

// Turns driver input into engine force, brakes and steering on a raycast vehicle. Update samples
// the input devices into the input fields and derives gear and revs from the speed; FixedUpdate
// refreshes that speed and writes the wheels' controls from the same fields. The gear never feeds
// back into the force. An idle, upright vehicle skips the wheel writes, and an overturned one is
// set upright after a delay. FixedUpdate does nothing while the vehicle has fewer than four
// wheels.
constexpr int kWheels = 4;  // front left, front right, rear left, rear right
bool IsFront(int wheel) { return wheel < 2; }
// For two-wheel drive the two tests must agree: Rear with wheel 2 compares false with false, so it
// is driven; Rear with wheel 0 compares false with true, so it is not.
bool IsDriven(Drive drive, int wheel) {
  return drive == Drive::All || (drive == Drive::Front) == IsFront(wheel);
}

}  // namespace

VehicleController::VehicleController() { RegisterMessage("StartEngine", &VehicleController::StartEngine); }

VehicleController* VehicleController::FindOn(GameObject& object) {
  return object.GetComponentInParent<VehicleController>();
}

void VehicleController::StartEngine() { engineRunning = true; }
void VehicleController::KillEngine() { engineRunning = false; }

bool VehicleController::IsOverturned() const {
  // The y of the unit up vector is the cosine of the tilt, so anything below cos 70°, about 0.342,
  // is tilted further than that.
  return transform().Up().y < std::cos(70.f * mathf::kDeg2Rad);
}

int VehicleController::WheelCount() const {
  auto* v = GetComponent<RaycastVehicle>();
  return v ? v->WheelCount() : 0;
}

WheelState VehicleController::Wheel(int i) const {
  auto* v = GetComponent<RaycastVehicle>();
  return v ? v->GetWheel(i) : WheelState{};
}

void VehicleController::Awake() {
  auto* rb = GetComponent<Rigidbody>();
  if (!rb) rb = gameObject().AddComponent<Rigidbody>();
  rb->mass = handling.mass;
  rb->centerOfMass = handling.centerOfMass;
  rb->angularDrag = 0.1f;
  rb->interpolate = true;  // moves in every drawn frame, so a moving vehicle's height always changes
  auto* vehicle = GetComponent<RaycastVehicle>();
  if (!vehicle) vehicle = gameObject().AddComponent<RaycastVehicle>();
  if (vehicle->WheelCount() > 0) return;  // a copy of a vehicle brings its wheels along
  for (int i = 0; i < kWheels; ++i) {
    WheelDef w;
    // Even wheels sit on the left, at negative x. With the default track of 1.6 and wheel base of
    // 2.6, wheel 0 lands at x -0.8, z 1.3 and wheel 3 at x 0.8, z -1.3.
    float x = (i % 2 == 0 ? -0.5f : 0.5f) * handling.trackWidth;
    float z = (IsFront(i) ? 0.5f : -0.5f) * handling.wheelBase;
    w.connectionPointLS = {x, handling.axleHeight, z};
    w.radius = handling.wheelRadius;
    w.suspensionRestLength = handling.suspensionRestLength;
    w.suspensionStiffness = handling.suspensionStiffness;
    w.dampingCompression = handling.dampingCompression;
    w.dampingRelaxation = handling.dampingRelaxation;
    w.maxSuspensionTravel = handling.maxSuspensionTravel;
    w.frictionSlip = handling.frictionSlip;
    w.rollInfluence = handling.rollInfluence;
    vehicle->AddWheel(w);
  }
}

void VehicleController::ReadInput() {
  // Zeroed before the control check, so a vehicle that loses its driver coasts instead of keeping
  // the last pedal positions.
  throttleInput = brakeInput = steerInput = 0.f;
  handbrakeInput = false;
  if (!canControl) return;
  InputState& in = Engine::Current().Input();
  float vertical = in.GetAxis("Vertical");
  // One axis serves both pedals: -0.4 gives no throttle and a brake of 0.4. Where several devices
  // are used, the strongest request wins.
  float throttle = std::max({0.f, vertical, in.GetGamepadAxis(GamepadAxis::RightTrigger)});
  float brake = std::max({0.f, -vertical, in.GetGamepadAxis(GamepadAxis::LeftTrigger)});
  float steer = in.GetAxis("Horizontal");
  bool handbrake = in.GetButton("Jump") || in.GetGamepadButton(GamepadButton::South);
  if (MobileControls* mc = MobileControls::Active()) {
    throttle = std::max(throttle, mc->throttle);
    brake = std::max(brake, mc->brake);
    // Steering is signed, so the larger deflection wins rather than the larger value; on a tie the
    // axis keeps it.
    if (std::fabs(mc->steer) > std::fabs(steer)) steer = mc->steer;
    handbrake = handbrake || mc->handbrake;
  }
  throttleInput = mathf::Clamp01(throttle);
  brakeInput = mathf::Clamp01(brake);
  steerInput = mathf::Clamp(steer, -1.f, 1.f);
  handbrakeInput = handbrake;
}

void VehicleController::Update() {
  ReadInput();
  UpdateGearbox();
}

void VehicleController::UpdateGearbox() {
  const VehicleHandling& h = handling;
  float s = std::fabs(speedKmh);
  float fraction = 0.f;
  // Between -1 and 1 km/h the vehicle is in neutral unless the throttle is pressed, which selects
  // first gear.
  if (speedKmh < -1.f) {
    currentGear = -1;
    fraction = s / std::max(h.maxReverseKmh, 1.f);
  } else if (s < 1.f && throttleInput == 0.f) {
    currentGear = 0;
  } else {
    int gears = std::max(h.gears, 1);
    // The speed range is cut into equal bands. With 160 km/h and five gears each is 32 wide, so 70
    // km/h gives 1 + 2 = gear 3 and a fraction of 6 / 32, about 0.19.
    float band = std::max(h.maxSpeedKmh, 1.f) / static_cast<float>(gears);
    // At top speed the division gives one gear too many (1 + 5 for five gears), so the clamp holds
    // the last one.
    currentGear = std::clamp(1 + static_cast<int>(s / band), 1, gears);
    fraction = (s - band * static_cast<float>(currentGear - 1)) / band;
  }
  // The gear still follows the speed with the engine off; only the revs drop to zero.
  if (!engineRunning) {
    engineRpm = 0.f;
    return;
  }
  if (currentGear == 0) fraction = 0.5f * throttleInput;  // revving in neutral
  engineRpm = h.idleRpm + (h.maxRpm - h.idleRpm) * mathf::Clamp01(fraction);
}

// Copying Parts takes nothing over, so a copy-constructed controller begins with null pointers and
// the initial number instead of its source's components.
const VehicleController::Parts& VehicleController::FindParts() {
  const std::uint64_t makeUp = Engine::Current().MakeUp();
  if (parts_.makeUp != makeUp) {
    parts_.vehicle = GetComponent<RaycastVehicle>();
    parts_.body = GetComponent<Rigidbody>();
    parts_.makeUp = makeUp;
  }
  return parts_;
}

void VehicleController::FixedUpdate() {
  const Parts& parts = FindParts();
  RaycastVehicle* vehicle = parts.vehicle;
  if (!vehicle || vehicle->WheelCount() < kWheels) return;
  const VehicleHandling& h = handling;
  const float dt = Time::DeltaTime();
  // Read before the idle exit below, so the gearbox still sees a current speed while the vehicle
  // rolls out or stands.
  speedKmh = vehicle->ForwardSpeedKmh(parts.body);
  // Left alone (most vehicles stand parked): the step would write the controls the wheels
  // hold already, and an upright vehicle is not counting towards a reset.
  if (HoldsIdleControls(*vehicle) && !IsOverturned()) {
    overturnedTime_ = 0.f;
    return;
  }

  float throttle = engineRunning ? throttleInput : 0.f;
  float force = 0.f, brake = 0.f;
  if (throttle > 0.f && speedKmh < h.maxSpeedKmh) force = throttle * h.maxEngineForce;
  // The brake pedal doubles as reverse. Above 2 km/h it brakes; below that it replaces any
  // throttle force with a backward one until the reverse limit. With the default handling a full
  // pedal gives -5200 * 0.6 = -3120 N.
  if (brakeInput > 0.f) {
    if (speedKmh > 2.f)
      brake = brakeInput * h.maxBrake;
    else if (engineRunning && speedKmh > -h.maxReverseKmh)
      force = -brakeInput * h.maxEngineForce * h.reverseForceFactor;
  }
  // This also applies with a pedal held at its limit: full throttle at top speed leaves both
  // values at 0, so the rolling brake acts.
  if (force == 0.f && brake == 0.f) brake = h.rollingBrake;  // coasting slows to a stop

  // The steering limit narrows linearly with speed: by default, 80 of 160 km/h lies halfway
  // between 35 and 12 degrees, at 23.5.
  float speedFraction = mathf::Clamp01(std::fabs(speedKmh) / std::max(h.maxSpeedKmh, 1.f));
  float maxAngle = mathf::Lerp(h.maxSteerAngle, h.highSpeedSteerAngle, speedFraction);
  float target = steerInput * maxAngle;
  float step = h.steerSpeed * dt;
  // Moves by at most one step, 2.8 degrees for 140 degrees per second over 0.02 s. Within a step
  // of the target it lands on it, so released steering gets back to the zero that
  // HoldsIdleControls asks for.
  steerAngle += std::clamp(target - steerAngle, -step, step);

  int driven = h.drive == Drive::All ? 4 : 2;
  for (int i = 0; i < kWheels; ++i) {
    // The force is split, so the total does not depend on the drive: 5200 N is 2600 per wheel on
    // two and 1300 on four.
    vehicle->SetEngineForce(i, IsDriven(h.drive, i) ? force / static_cast<float>(driven) : 0.f);
    vehicle->SetBrake(i, brake + (!IsFront(i) && handbrakeInput ? h.handbrake : 0.f));
    vehicle->SetSteering(i, IsFront(i) ? steerAngle : 0.f);
  }
  CheckAutoReset(dt, parts.body);
}

// No input, the wheels straight, and each wheel holding what a step without input writes (no
// engine force, the rolling brake, no steering), to the bit.
bool VehicleController::HoldsIdleControls(const RaycastVehicle& vehicle) const {
  if (throttleInput > 0.f || brakeInput > 0.f || steerInput != 0.f || handbrakeInput) return false;
  auto bits = [](float f) { return std::bit_cast<std::uint32_t>(f); };
  if (bits(steerAngle) != 0u) return false;
  // Adding 0 turns a negative zero into a positive one, as the sum in FixedUpdate does; without it
  // a rolling brake of -0 would never match bit for bit.
  const std::uint32_t brake = bits(handling.rollingBrake + 0.f);  // as the step writes it
  const auto& wheels = vehicle.Wheels();
  // The caller has already made sure of four wheels, which keeps the index in range.
  for (int i = 0; i < kWheels; ++i) {
    const RaycastVehicle::Wheel& w = wheels[static_cast<std::size_t>(i)];
    if (bits(w.engineForce) != 0u || bits(w.brake) != brake || bits(w.steeringDeg) != 0u) return false;
  }
  return true;
}

void VehicleController::CheckAutoReset(float dt, Rigidbody* rb) {
  const VehicleSettings& settings = VehicleSettings::Get();
  // The conditions must hold without a break: a single step upright or faster than 1.5 starts the
  // count again.
  if (!settings.autoReset || !rb || !IsOverturned() || rb->Velocity().Magnitude() > 1.5f) {
    overturnedTime_ = 0.f;
    return;
  }
  overturnedTime_ += dt;
  if (overturnedTime_ < settings.resetDelay) return;
  overturnedTime_ = 0.f;
  // Upright, facing where it faced, a little above where it lay.
  Vector3 f = transform().Forward();
  // Only the heading survives: a forward of (1, 0, 0) gives a yaw of 90 degrees, while pitch and
  // roll are dropped.
  float yaw = std::atan2(f.x, f.z) * mathf::kRad2Deg;
  // Without clearing both velocities the vehicle would carry its remaining motion into the new
  // pose.
  rb->SetVelocity({});
  rb->SetAngularVelocity({});
  transform().SetPositionAndRotation(transform().Position() + Vector3{0.f, 1.f, 0.f}, Quaternion::Euler(0.f, yaw, 0.f));
}

GameObject* CreateVehicle(std::string name, const VehicleHandling& handling, Vector3 positionWS, Quaternion rotationWS,
                          Vector3 size) {
  GameObject* go = GameObject::Create(std::move(name));
  go->transform().SetPositionAndRotation(positionWS, rotationWS);
  // Both components are added ahead of the controller, whose Awake reuses what it finds.
  go->AddComponent<Rigidbody>();
  go->AddComponent<RaycastVehicle>();
  GameObject* body = GameObject::Create("Body");
  body->transform().SetParent(&go->transform(), false);
  body->transform().SetLocalPosition({0.f, 0.1f, 0.f});
  body->AddComponent<BoxCollider>()->size = size;
  go->AddComponent<VehicleController>()->handling = handling;
  return go;
}

}  // namespace kel::vehicle
