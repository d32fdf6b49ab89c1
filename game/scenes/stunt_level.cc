// "KelvoraGame": the stunt-ramp level. The player starts on foot in the middle of a fenced
// parking lot with the 35 vehicles in two rows; the lot opens north onto the stunt course: a
// run-up, the start gate over the first kicker, three jumps between walls with water beyond
// them, and a run-out to a tyre wall, between rows of buildings, trees and lamp posts.
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/physics.h"
#include "game/gameplay/stunt_triggers.h"
#include "game/scenes/level_common.h"
#include "game/scenes/level_dressing.h"
#include "game/scenes/level_scenes.h"
#include "game/scenes/stunt_course.h"
#include "game/scenes/vehicle_models.h"

namespace kelvora {
namespace {

using kel::Vector2;
using kel::Vector3;

constexpr float kLotHalfX = 40.f, kLotHalfZ = 20.f;
constexpr float kRoadWidth = CourseLayout::kRoadWidth;
constexpr float kGround = 1000.f;

// The course runs north out of the lot's gate: a run-up from z = 50, three jumps from z = 130
// that grow from a small first kicker to a big third, then the run-out to the tyre wall.
constexpr float kRunUpStart = 50.f;
// The service roads beside the course, from the lot's side up to past the last jump.
constexpr float kServiceRoadX = 60.f, kServiceRoadEnd = 430.f;
CourseDef StuntCourseDef() {
  return CourseDef{
      .foot = {0, 0, 130.f},
      .yawDeg = 0.f,
      // From the aisle in front of "C1" (free to drive, the player starts beside it), east
      // along the aisle, then north through the gate.
      .approach = {{-34.f, 0, 5.f}, {-30.f, 0, 1.5f}, {-18.f, 0, 0.f}, {-8.f, 0, 1.f}, {-2.f, 0, 8.f}, {0, 0, 20.f}, {0, 0, 38.f}},
      .runUp = 130.f - kRunUpStart,
      .runOut = 130.f,
      .jumps = {{14.f, 1.9f, 14.f, 30.f, 2.f, 10.f}, {16.f, 2.6f, 17.f, 34.f, 3.2f, 10.f}, {18.f, 3.4f, 20.f, 40.f, 4.f, 0.f}},
  };
}

std::vector<ParkingBay> LotBays() {
  std::vector<ParkingBay> bays;
  for (int i = 0; i < 18; ++i) bays.push_back({{-34.f + 4.f * static_cast<float>(i), 0.f, 11.f}, 180.f});
  for (int i = 0; i < 17; ++i) bays.push_back({{-32.f + 4.f * static_cast<float>(i), 0.f, -11.f}, 0.f});
  return bays;
}

void DressLot(Dressing& d) {
  d.Road({-kLotHalfX, 0, 0}, {kLotHalfX, 0, 0}, 2.f * kLotHalfZ, false);
  // Bay lines: a line between neighbours, and the bays' front line along the aisle.
  for (float row : {11.f, -11.f}) {
    const float first = row > 0 ? -36.f : -34.f;
    const int count = row > 0 ? 18 : 17;
    for (int i = 0; i <= count; ++i) d.Marking({first + 4.f * static_cast<float>(i), 0, row}, {0.14f, 5.6f});
    d.Marking({first + 2.f * static_cast<float>(count), 0, row > 0 ? 8.1f : -8.1f}, {4.f * static_cast<float>(count), 0.14f});
  }
  for (float x = -30.f; x <= 30.f; x += 10.f) d.Marking({x, 0, 0}, {0.3f, 2.4f}, 90.f, true);  // aisle arrows
  // The fence, open to the north where the runway leaves.
  const float fx = kLotHalfX + 2.f, fz = kLotHalfZ + 2.f, gate = kRoadWidth * 0.5f + 1.f;
  d.Fence({-fx, 0, -fz}, {fx, 0, -fz});
  d.Fence({-fx, 0, -fz}, {-fx, 0, fz});
  d.Fence({fx, 0, -fz}, {fx, 0, fz});
  d.Fence({-fx, 0, fz}, {-gate, 0, fz});
  d.Fence({gate, 0, fz}, {fx, 0, fz});
  for (float x = -kLotHalfX; x <= kLotHalfX; x += 20.f) {
    d.LampPost({x, 0, -fz + 0.8f}, 0.f);
    if (std::fabs(x) > gate) d.LampPost({x, 0, fz - 0.8f}, 180.f);
  }
  // A kiosk by the gate, and trees outside the fence.
  d.Building({-16.f, 0, 27.f}, {6.f, 3.2f, 4.f}, 2);
  for (float x = -48.f; x <= 48.f; x += 8.f) d.Tree({x, 0, -27.f}, 0.9f + 0.1f * std::fabs(std::sin(x)));
  for (float z = -18.f; z <= 18.f; z += 9.f) {
    d.Tree({-48.f, 0, z}, 1.f);
    d.Tree({48.f, 0, z}, 1.1f);
  }
}

void DressRunway(Dressing& d, const StuntCourse& course) {
  // World z of the tyre wall, and of the walls' end past the last landing.
  const float end = course.At(course.Layout().end).z + 12.f, walled = course.At(course.Layout().lastLanding).z + 8.f;
  d.Road({0, 0, kLotHalfZ}, {0, 0, kRunUpStart}, kRoadWidth);
  course.Dress(d);
  // Lamp posts and trees along the run-up; the water and its flags line the jumps.
  for (float z = 40.f; z < 120.f; z += 24.f) {
    d.LampPost({-kRoadWidth * 0.5f - 1.5f, 0, z}, 90.f);
    d.LampPost({kRoadWidth * 0.5f + 1.5f, 0, z + 12.f}, -90.f);
  }
  // Stands for the crowd by the big jump, behind the water, and trees along the way.
  const float bigLanding = walled - 28.f;  // the middle of the last landing
  for (float side : {-1.f, 1.f})
    for (int step = 0; step < 4; ++step)
      d.Block(step % 2 == 0 ? "Concrete" : "Flag Blue",
              {side * (CourseLayout::kWaterHalf + 7.f + 1.6f * static_cast<float>(step)), 0.5f + 0.6f * static_cast<float>(step), bigLanding},
              {1.6f, 1.f + 1.2f * static_cast<float>(step), 40.f}, {}, true);
  for (float z = 30.f; z < end; z += 18.f) {
    const float wobble = std::sin(z * 0.37f) * 2.f;
    const bool byWater = z > 120.f && z < walled + 6.f;
    if (byWater && std::fabs(z - bigLanding) < 24.f) continue;
    const float off = byWater ? CourseLayout::kWaterHalf + 11.f : kRoadWidth * 0.5f + 6.f;
    d.Tree({-off - wobble, 0, z}, 1.f + 0.2f * std::fabs(std::sin(z)));
    d.Tree({off + wobble, 0, z + 9.f}, 1.f + 0.2f * std::fabs(std::cos(z)));
  }
  // The service roads either side, for the patrols, with buildings beyond them; a row of
  // buildings south of the lot.
  for (float x : {-kServiceRoadX, kServiceRoadX}) d.Road({x, 0, 40.f}, {x, 0, kServiceRoadEnd}, kRoadWidth);
  int colour = 0;
  for (float z = 20.f; z < end + 20.f; z += 34.f) {
    const float h = 10.f + 14.f * std::fabs(std::sin(z * 0.11f));
    d.Building({-84.f, 0, z}, {16.f, h, 24.f}, colour++);
    d.Building({84.f, 0, z + 12.f}, {16.f, 24.f - h * 0.5f, 22.f}, colour++);
  }
  for (float x = -60.f; x <= 60.f; x += 24.f) d.Building({x, 0, -44.f}, {18.f, 9.f + 6.f * std::fabs(std::cos(x)), 12.f}, colour++);
}

std::shared_ptr<kel::Texture> StuntMap(const StuntCourse& course) {
  MapPainter map({0, 230}, 560);
  const kel::Color asphalt{0.3f, 0.3f, 0.33f, 1};
  map.Rect({-kLotHalfX, -kLotHalfZ}, {kLotHalfX, kLotHalfZ}, asphalt);
  map.Line({0, kLotHalfZ}, {0, kRunUpStart}, kRoadWidth, asphalt);
  for (float x : {-kServiceRoadX, kServiceRoadX}) map.Line({x, 40.f}, {x, kServiceRoadEnd}, kRoadWidth, asphalt);
  course.Draw(map);
  for (float z = 20.f; z < course.At(course.Layout().end).z + 32.f; z += 34.f) {
    map.Rect({-92, z - 12}, {-76, z + 12}, {0.7f, 0.68f, 0.62f, 1});
    map.Rect({76, z + 1}, {92, z + 23}, {0.7f, 0.68f, 0.62f, 1});
  }
  return map.Take();
}

}  // namespace

void BuildStuntLevel() {
  BuildSkyAndSun();
  const StuntCourse course(StuntCourseDef());
  // No grass under the lot and the roads.
  const float r = kRoadWidth * 0.5f;
  std::vector<GroundHole> holes = {{{-kLotHalfX, -kLotHalfZ}, {kLotHalfX, kLotHalfZ}}, {{-r, kLotHalfZ}, {r, kRunUpStart}}};
  for (float x : {-kServiceRoadX, kServiceRoadX}) holes.push_back({{x - r, 40.f}, {x + r, kServiceRoadEnd}});
  for (const GroundHole& h : course.Holes()) holes.push_back(h);
  BuildGround(kGround, holes);
  Dressing dressing;
  DressLot(dressing);
  DressRunway(dressing, course);
  dressing.Emit();
  BuildWorldEdge(kGround);

  LevelDef def;
  def.playerStart = {-34.f, 0.f, 0.f};
  def.playerYawDeg = 0.f;
  def.bays = LotBays();
  def.mapPicture = StuntMap(course);
  def.mapCenter = {0, 230};
  def.mapSize = 560;
  const Level level = BuildLevelCore(def);
  course.Build(level.registry->carcamera.Get());
  AddStuntLevelDressing();
}

}  // namespace kelvora
