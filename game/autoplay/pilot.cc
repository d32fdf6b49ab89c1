// The autoplay players' stick work: walking up to a vehicle and driving along a line.
#include "game/autoplay/pilot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "game/gameplay/enter_exit_car.h"
#include "game/gameplay/enter_exit_player.h"
#include "game/gameplay/level_hud.h"
#include "game/menu/purchase_checr.h"
#include "packages/vehicle/vehicle_controller.h"

namespace kelvora::pilot {
namespace {

using kel::Vector3;

constexpr float kApproachGap = 1.3f;  // metres between the player and the vehicle's side

float HalfExtent(const kel::GameObject& vehicle, bool length) {
  kel::Transform* body = vehicle.transform().Find("Body");
  auto* box = body ? body->gameObject().GetComponent<kel::BoxCollider>() : nullptr;
  if (!box) return length ? 2.2f : 1.f;
  return (length ? box->size.value().z : box->size.value().x) * 0.5f;
}

Vector3 Flat(Vector3 v) { return {v.x, 0.f, v.z}; }

}  // namespace

float WrapDegrees(float d) {
  while (d > 180.f) d -= 360.f;
  while (d < -180.f) d += 360.f;
  return d;
}

float YawOf(Vector3 v) { return std::atan2(v.x, v.z) * kel::mathf::kRad2Deg; }

void SetStick(float x, float y, float throttle, float brake) {
  kel::InputState& in = kel::Engine::Current().Input();
  in.QueueGamepadAxis(kel::GamepadAxis::LeftX, x);
  in.QueueGamepadAxis(kel::GamepadAxis::LeftY, -y);  // sticks report up as negative
  in.QueueGamepadAxis(kel::GamepadAxis::RightTrigger, throttle);
  in.QueueGamepadAxis(kel::GamepadAxis::LeftTrigger, brake);
}

std::vector<kel::GameObject*> ParkedVehicles() {
  std::vector<kel::GameObject*> out;
  for (ParkedLockSign* sign : kel::GameObject::FindObjectsOfType<ParkedLockSign>())
    if (kel::Transform* parent = sign->transform().Parent()) out.push_back(&parent->gameObject());
  return out;
}

EnterExitCar* Driven() {
  EnterExitCar* car = EnterExitCar::obj.Get();
  return car && car->isPlayerIn ? car : nullptr;
}

bool Walker::Approach(EnterExitPlayer& p, kel::GameObject& vehicle, double now) {
  const kel::Transform& car = vehicle.transform();
  const Vector3 at = p.transform().Position();
  if (lastProgressAt_ < 0) lastProgressAt_ = now;
  // The nearest of the nose, the tail and the two sides, a step away from the body.
  const float halfL = HalfExtent(vehicle, true), halfW = HalfExtent(vehicle, false);
  const Vector3 f = car.Forward(), r = car.Right();
  const Vector3 spots[] = {car.Position() + f * (halfL + kApproachGap), car.Position() - f * (halfL + kApproachGap),
                           car.Position() + r * (halfW + kApproachGap), car.Position() - r * (halfW + kApproachGap)};
  // The nearest spot with room to walk up to: nothing between the vehicle and a stride past the
  // spot (between two neighbours parked close there is none).
  Vector3 goal = spots[0];
  float best = std::numeric_limits<float>::infinity();
  const kel::Physics::QueryBatch looking;
  for (const Vector3& s : spots) {
    const float near = Vector3::Distance(s, at);
    if (!(near < best)) continue;  // no nearer than the best yet, with room or without
    const Vector3 from = car.Position() + Vector3{0, 0.3f, 0}, out = Flat(s - car.Position());
    kel::RaycastHit hit;
    const bool room = !kel::Physics::Raycast(from, out, hit, out.Magnitude() + 1.5f, kel::Physics::kDefaultRaycastLayers,
                                             kel::QueryTriggers::Ignore);
    const float d = near + (room ? 0.f : 1000.f);
    if (d < best) best = d, goal = s;
  }
  const Vector3 to = Flat(goal - at);
  const float yaw = YawOf(p.transform().Forward());
  if (to.Magnitude() > 0.35f) {
    const float err = WrapDegrees(YawOf(to) - yaw);
    const float walk = std::fabs(err) < 35.f ? std::clamp(to.Magnitude(), 0.35f, 1.f) : 0.f;
    SetStick(std::clamp(err / 25.f, -1.f, 1.f), walk);
    // Held up by something on the way: step aside for a moment.
    if (Vector3::Distance(at, lastPosition_) > 0.3f) {
      lastPosition_ = at;
      lastProgressAt_ = now;
    } else if (now - lastProgressAt_ > 1.5) {
      SetStick(1.f, 0.6f);
      if (now - lastProgressAt_ > 2.2) lastProgressAt_ = now;
    }
    return false;
  }
  const float err = WrapDegrees(YawOf(Flat(car.Position() - at)) - yaw);
  SetStick(std::clamp(err / 20.f, -1.f, 1.f), 0.f);
  return std::fabs(err) < 4.f && p.showGui && PurchaseChecr::vname == vehicle.Name();
}

void LineDriver::SetLine(std::vector<Vector3> points) {
  points_ = std::move(points);
  segment_ = 0;
  finished_ = points_.size() < 2;
}

Vector3 LineDriver::PointAhead(Vector3 at, float ahead) const {
  std::size_t i = segment_;
  Vector3 a = Flat(points_[i]), b = Flat(points_[i + 1]);
  Vector3 ab = b - a;
  const float len = ab.Magnitude();
  float t = len > 1e-3f ? std::clamp(Vector3::Dot(Flat(at) - a, ab) / (len * len), 0.f, 1.f) : 1.f;
  float left = ahead + t * len;
  while (true) {
    a = Flat(points_[i]);
    b = Flat(points_[i + 1]);
    const float l = (b - a).Magnitude();
    if (left <= l || i + 2 >= points_.size()) return l > 1e-3f ? a + (b - a) * (std::min(left, l) / l) : b;
    left -= l;
    ++i;
  }
}

float LineDriver::TurnWithin(Vector3 at, float ahead) const {
  float sharpest = 0.f, travelled = -Vector3::Distance(Flat(at), Flat(points_[segment_]));
  for (std::size_t i = segment_; i + 2 < points_.size() && travelled < ahead; ++i) {
    travelled += Vector3::Distance(Flat(points_[i]), Flat(points_[i + 1]));
    if (travelled < 0.f) continue;
    const float turn = WrapDegrees(YawOf(points_[i + 2] - points_[i + 1]) - YawOf(points_[i + 1] - points_[i]));
    sharpest = std::max(sharpest, std::fabs(turn));
  }
  return sharpest;
}

void LineDriver::Drive(EnterExitCar& car, double now) {
  kel::vehicle::VehicleController* c = car.carController.Get();
  const kel::Transform& t = car.transform();
  const Vector3 at = t.Position();
  if (finished_ || !c) {
    const bool moving = c && std::fabs(c->speedKmh) > 0.8f;
    SetStick(0, 0, 0, moving ? 1.f : 0.f);
    return;
  }
  // Past the end of a segment: on to the next.
  while (segment_ + 1 < points_.size()) {
    const Vector3 a = Flat(points_[segment_]), b = Flat(points_[segment_ + 1]);
    if (Vector3::Dot(Flat(at) - b, b - a) < 0.f) break;
    if (++segment_ + 1 >= points_.size()) {
      finished_ = true;
      return;
    }
  }
  const float speed = c->speedKmh;
  if (lastProgressAt_ < 0) lastProgressAt_ = now;
  // Backing off whatever it ran into, steering the other way.
  if (now < reverseUntil_) {
    SetStick(reverseSteer_, 0, 0, 1.f);
    return;
  }
  const float ahead = std::clamp(std::fabs(speed) / 3.6f * 0.9f, 5.f, 24.f);
  const Vector3 target = PointAhead(at, ahead);
  const float err = WrapDegrees(YawOf(Flat(target - at)) - YawOf(t.Forward()));
  const float steer = std::clamp(err / 28.f, -1.f, 1.f);
  // Slow for a sharp turn ahead (or when pointing well off the line), full speed on straights.
  const float turn = std::max(TurnWithin(at, std::max(20.f, std::fabs(speed) * 0.6f)), std::fabs(err));
  const float wanted = turn > 100.f ? turnKmh * 0.5f : turn > 25.f ? turnKmh : straightKmh;
  // Held near the pace: the throttle eases off as it is reached, the brake takes a clear excess.
  const float throttle = speed < wanted ? std::clamp((wanted - speed) * 0.15f, 0.2f, turn > 25.f ? 0.6f : 1.f) : 0.f;
  const float brake = speed > wanted + 8.f ? 0.6f : 0.f;
  SetStick(steer, 0, throttle, brake);
  // No headway for two seconds with the throttle open: it ran into something.
  if (Vector3::Distance(at, lastPosition_) > 1.f) {
    lastPosition_ = at;
    lastProgressAt_ = now;
  } else if (now - lastProgressAt_ > 2.0 && c->canControl) {
    reverseUntil_ = now + 1.5;
    reverseSteer_ = -steer;
    lastProgressAt_ = now + 1.5;
  }
}

}  // namespace kelvora::pilot
