// What the autoplay's players share for moving about a level through a person's inputs: the
// gamepad's left stick and triggers, walking the on-foot player up to a parked vehicle, and
// driving along a line of points. They read the world as a player sees it (where things stand,
// how fast the vehicle goes) and act only through the input queue.
#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"

namespace kelvora {

class EnterExitCar;
class EnterExitPlayer;

namespace pilot {

/// -180 … 180.
float WrapDegrees(float degrees);
/// The heading of `v` on the ground, degrees about Y (0 along +Z).
float YawOf(kel::Vector3 v);

/// Holds the gamepad's left stick at (x, y) (y up is forward) and the triggers: right for
/// throttle, left for the brake (and reverse once stopped).
void SetStick(float x, float y, float throttle = 0.f, float brake = 0.f);

/// The parked vehicles of the level (those with a lock sign), in bay order.
std::vector<kel::GameObject*> ParkedVehicles();
/// The vehicle the player sits in, or null.
EnterExitCar* Driven();

/// Walks the on-foot player to the nearest spot beside a vehicle (nose, tail or a side) and
/// turns it to face the vehicle; steps aside when something holds it up on the way.
class Walker {
 public:
  /// One frame of the walk; true once the player stands facing `vehicle` with its panel open.
  bool Approach(EnterExitPlayer& player, kel::GameObject& vehicle, double now);

 private:
  kel::Vector3 lastPosition_;
  double lastProgressAt_ = -1.0;
};

/// Drives the player's vehicle along a line of points on the ground: it steers for a point a
/// little ahead on the line, slows for the turns and backs off whatever it ran into.
class LineDriver {
 public:
  /// Speed on straight stretches, km/h: the pace the stunt courses' jumps are built for (20 to
  /// 26 m/s on the run-up).
  float straightKmh = 83.f;
  /// Speed through sharp turns, km/h.
  float turnKmh = 28.f;

  void SetLine(std::vector<kel::Vector3> points);
  const std::vector<kel::Vector3>& Line() const { return points_; }
  /// Index of the segment being driven (its start point).
  std::size_t Segment() const { return segment_; }
  /// True once the vehicle has passed the line's last point.
  bool Finished() const { return finished_; }
  /// One frame of driving `car`; past the end it brakes.
  void Drive(EnterExitCar& car, double now);

 private:
  /// The point `ahead` metres further along the line from the projection of `at`.
  kel::Vector3 PointAhead(kel::Vector3 at, float ahead) const;
  /// The sharpest change of heading along the line within `ahead` metres, degrees.
  float TurnWithin(kel::Vector3 at, float ahead) const;

  std::vector<kel::Vector3> points_;
  std::size_t segment_ = 0;
  bool finished_ = false;
  kel::Vector3 lastPosition_;
  double lastProgressAt_ = -1.0;
  double reverseUntil_ = -1.0;
  float reverseSteer_ = 0.f;
};

}  // namespace pilot
}  // namespace kelvora
