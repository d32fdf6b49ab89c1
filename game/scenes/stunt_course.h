// A stunt course, laid along a straight line in either level: a run-up under a start gate, a
// run of kickers and landings between barriers, gravel fall-out strips beside them, water
// beyond the barriers, and a flat run-out that ends at a tyre wall. Its moving parts are
// scene objects of their own: the ramps (tagged "Ramp", each with its own material so the
// scene may repaint them), the stunt start, the camera checkpoints, the fall-out and fail
// volumes, and the "Course" line that a driver follows from beside a free parked vehicle.
#pragma once

#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/math.h"
#include "game/scenes/level_common.h"

namespace kelvora {

/// One jump: a kicker rising over `kickerLength` to `height`, a gap, a landing falling from
/// `landingHeight` over `landingLength`, then `flatAfter` metres of road to the next kicker.
struct CourseJump {
  float kickerLength, height, gap, landingLength, landingHeight, flatAfter;
};

struct CourseDef {
  /// The foot of the first kicker on the centre line, and the heading of the run (degrees
  /// about Y; 0 runs towards +Z).
  kel::Vector3 foot;
  float yawDeg = 0.f;
  /// Where the driver goes before the course: from beside the free vehicle to the run-up's
  /// start, in world space. The run-up itself runs from the last of them to the first kicker.
  std::vector<kel::Vector3> approach;
  /// Metres of run-up road before the first kicker that the course dresses (gate, arrows).
  float runUp = 90.f;
  float runOut = 150.f;
  std::vector<CourseJump> jumps;
};

/// The course's heights and lengths the scene may need (its map, its ground).
struct CourseLayout {
  /// Distance along the run of the end of the last landing, and of the tyre wall.
  float lastLanding = 0.f, end = 0.f;
  /// Half the width of the walled section and of the water beside it.
  static constexpr float kRampWidth = 10.f;
  static constexpr float kWalledHalf = 9.f;
  static constexpr float kWaterHalf = 20.f;
  static constexpr float kRoadWidth = 14.f;
};

class StuntCourse {
 public:
  explicit StuntCourse(CourseDef def);
  const CourseLayout& Layout() const { return layout_; }
  /// The world point `along` metres down the run from the first kicker's foot, `across` to
  /// its right, `up` above the ground.
  kel::Vector3 At(float along, float across = 0.f, float up = 0.f) const;
  /// The static look: roads, barriers, gravel, water, gate, arrows, flags, the tyre wall.
  void Dress(Dressing& d) const;
  /// The scene objects: ramps, triggers, the "Home" sign, the "Course" line; the camera
  /// volumes are given the driving camera.
  void Build(kel::GameObject* drivingCamera) const;
  /// The minimap picture's part of the course.
  void Draw(MapPainter& map) const;
  /// Ground rectangles the course covers (no grass drawn under them).
  std::vector<GroundHole> Holes() const;

 private:
  CourseDef def_;
  CourseLayout layout_;
  kel::Quaternion turn_;
};

/// Under the whole level (`size` metres across): the on-foot character that falls off the
/// world restarts the level ("Fall Zone", charFail), a vehicle that does fails it.
void BuildWorldEdge(float size);

}  // namespace kelvora
