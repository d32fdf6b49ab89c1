// "Avatar1": a city block to roam on foot. Two streets cross at the middle of four blocks —
// three built up, one a fenced park — inside a ring road; the 35 vehicles stand parked along
// the kerbs of the two middle streets. The player starts on the pavement by the park. East of
// the city the middle street runs on into a stunt course of two jumps.
#include <cmath>

#include "engine/core/game_object.h"
#include "game/scenes/level_common.h"
#include "game/scenes/level_dressing.h"
#include "game/scenes/level_scenes.h"
#include "game/scenes/stunt_course.h"

namespace kelvora {
namespace {

using kel::Vector2;
using kel::Vector3;

constexpr float kStreet = 12.f;     // street width, kerb to kerb
constexpr float kPavement = 4.f;    // pavement width
constexpr float kRing = 66.f;       // the ring road's centre line, from the middle
constexpr float kBlockNear = kStreet * 0.5f;            // a block's edge along the middle streets
constexpr float kBlockFar = kRing - kStreet * 0.5f;     // its edge along the ring road
constexpr float kGround = 900.f;

// The stunt course leaves the middle street eastwards past the ring road: a run-up, two jumps
// and a run-out into the open ground beyond the city.
CourseDef AvatarCourseDef() {
  const float runUpStart = kRing + kStreet * 0.5f;
  return CourseDef{
      .foot = {runUpStart + 76.f, 0, 0},
      .yawDeg = 90.f,
      // From the street in front of "C1" (free to drive, the player starts beside it), east
      // along the middle street and across both crossings.
      .approach = {{-56.f, 0, 3.4f}, {-49.f, 0, 1.2f}, {-40.f, 0, 0.5f}, {-10.f, 0, 0}, {20.f, 0, 0}, {50.f, 0, 0}, {kRing, 0, 0}},
      .runUp = 76.f,
      .runOut = 120.f,
      .jumps = {{14.f, 1.9f, 14.f, 30.f, 2.f, 10.f}, {16.f, 2.6f, 17.f, 34.f, 3.2f, 0.f}},
  };
}

// Parallel parking along the kerbs of the two middle streets, clear of the crossings.
std::vector<ParkingBay> KerbBays() {
  std::vector<ParkingBay> bays;
  const float lane = kStreet * 0.5f - 1.3f;
  for (float x = -58.f; x <= 58.f && bays.size() < 18; x += 7.f) {
    if (std::fabs(x) < 11.f) continue;
    bays.push_back({{x, 0, lane}, 90.f});
    bays.push_back({{x + 3.5f, 0, -lane}, -90.f});
  }
  for (float z = -58.f; z <= 58.f && bays.size() < 35; z += 7.f) {
    if (std::fabs(z) < 11.f) continue;
    bays.push_back({{lane, 0, z}, 180.f});
    if (bays.size() < 35) bays.push_back({{-lane, 0, z + 3.5f}, 0.f});
  }
  bays.resize(35);
  return bays;
}

void DressStreets(Dressing& d) {
  const float ext = kRing + kStreet * 0.5f;
  d.Road({-ext, 0, 0}, {ext, 0, 0}, kStreet);
  d.Road({0, 0, -ext}, {0, 0, ext}, kStreet);
  for (float s : {-kRing, kRing}) {
    d.Road({-ext, 0, s}, {ext, 0, s}, kStreet);
    d.Road({s, 0, -ext}, {s, 0, ext}, kStreet);
  }
  // Zebra crossings on each arm of the middle crossing.
  for (int arm = 0; arm < 4; ++arm) {
    const float yaw = static_cast<float>(arm) * 90.f;
    const float a = yaw * kel::mathf::kDeg2Rad;
    const Vector3 dir{std::sin(a), 0, std::cos(a)}, side{std::cos(a), 0, -std::sin(a)};
    for (int i = 0; i < 6; ++i) {
      const Vector3 p = dir * (kStreet * 0.5f + 2.2f) + side * (-kStreet * 0.5f + 1.2f + static_cast<float>(i) * 1.9f);
      d.Marking({p.x, 0.01f, p.z}, {0.9f, 3.2f}, yaw);
    }
  }
}

// One block between the middle streets and the ring road, with its corner at (sx, sz) signs.
void DressBlock(Dressing& d, float sx, float sz, bool park, int& colour) {
  const float mid = (kBlockNear + kBlockFar) * 0.5f, size = kBlockFar - kBlockNear;
  const Vector3 c{sx * mid, 0, sz * mid};
  if (park) {
    // A pavement ring around the park's lawn, paths across it, trees, benches and a fence.
    const float inner = size - 2.f * kPavement;
    for (float s : {-1.f, 1.f}) {
      d.Pavement({c.x, 0, c.z + s * (size - kPavement) * 0.5f}, {size, kPavement});
      d.Pavement({c.x + s * (size - kPavement) * 0.5f, 0, c.z}, {kPavement, inner});
    }
    const float f = inner * 0.5f - 0.5f;
    d.Fence({c.x - f, 0.15f, c.z - f}, {c.x + f, 0.15f, c.z - f});
    d.Fence({c.x - f, 0.15f, c.z + f}, {c.x - 3.f, 0.15f, c.z + f});
    d.Fence({c.x + 3.f, 0.15f, c.z + f}, {c.x + f, 0.15f, c.z + f});
    d.Fence({c.x - f, 0.15f, c.z - f}, {c.x - f, 0.15f, c.z + f});
    d.Fence({c.x + f, 0.15f, c.z - f}, {c.x + f, 0.15f, c.z + f});
    d.Marking({c.x, 0, c.z}, {2.6f, inner - 2.f}, 0.f, false);
    for (int i = 0; i < 14; ++i) {
      const float a = static_cast<float>(i) * 2.399963f, r = 5.f + 2.6f * std::sqrt(static_cast<float>(i));
      d.Tree({c.x + std::sin(a) * r, 0, c.z + std::cos(a) * r}, 0.9f + 0.05f * static_cast<float>(i % 5));
    }
    for (float s : {-1.f, 1.f}) d.Solid(0, {c.x + s * 3.f, 0.25f, c.z - 6.f}, {0.6f, 0.5f, 2.2f});  // benches
    return;
  }
  d.Pavement(c, {size, size});
  // Two or three buildings per block, leaving the pavement free.
  const float inset = kPavement;
  const float half = (size - 2.f * inset) * 0.5f;
  const float h1 = 14.f + 12.f * std::fabs(std::sin(c.x * 0.07f + c.z * 0.05f));
  const float h2 = 9.f + 16.f * std::fabs(std::cos(c.x * 0.05f - c.z * 0.09f));
  d.Building({c.x - half * 0.5f, 0.15f, c.z - half * 0.45f}, {half - 1.f, h1, half * 1.1f - 1.f}, colour++);
  d.Building({c.x + half * 0.5f, 0.15f, c.z - half * 0.45f}, {half - 1.f, h2, half * 1.1f - 1.f}, colour++);
  d.Building({c.x, 0.15f, c.z + half * 0.55f}, {2.f * half - 1.f, 7.f + h2 * 0.3f, half * 0.9f - 1.f}, colour++);
}

void DressPavementEdges(Dressing& d) {
  // Lamp posts and trees along the middle streets' pavements.
  // The posts stand between the parked vehicles, clear of their doors.
  for (float t = -58.f; t <= 58.f; t += 14.f) {
    if (std::fabs(t) < 10.f) continue;
    const float kerb = kBlockNear + 1.f;
    d.LampPost({t + 3.5f, 0.15f, kerb}, 180.f);
    d.LampPost({t + 7.f, 0.15f, -kerb}, 0.f);
    d.LampPost({kerb, 0.15f, t + 7.f}, -90.f);
    d.LampPost({-kerb, 0.15f, t}, 90.f);
    d.Tree({t + 7.f, 0.15f, kerb + 1.6f}, 0.8f);
    d.Tree({kerb + 1.2f, 0.15f, t + 3.5f}, 0.8f);
  }
  // Beyond the ring road: a low wall of trees and far buildings on every side.
  int colour = 1;
  for (float t = -80.f; t <= 80.f; t += 40.f)
    for (float s : {-1.f, 1.f}) {
      d.Building({t, 0, s * (kRing + 22.f)}, {22.f, 10.f + 10.f * std::fabs(std::sin(t)), 14.f}, colour++);
      if (s > 0 && t == 0.f) continue;  // the course's run-up leaves the city here
      d.Building({s * (kRing + 22.f), 0, t + 15.f}, {14.f, 8.f + 12.f * std::fabs(std::cos(t)), 22.f}, colour++);
    }
}

std::shared_ptr<kel::Texture> AvatarMap(const StuntCourse* course) {
  MapPainter map(course ? kel::Vector2{110, 0} : kel::Vector2{0, 0}, course ? 440.f : 170.f);
  const kel::Color asphalt{0.3f, 0.3f, 0.33f, 1}, block{0.68f, 0.66f, 0.6f, 1};
  for (float sx : {-1.f, 1.f})
    for (float sz : {-1.f, 1.f})
      if (!(sx < 0 && sz > 0)) map.Rect({std::min(sx * kBlockNear, sx * kBlockFar), std::min(sz * kBlockNear, sz * kBlockFar)},
                                        {std::max(sx * kBlockNear, sx * kBlockFar), std::max(sz * kBlockNear, sz * kBlockFar)}, block);
  const float ext = kRing + kStreet * 0.5f;
  map.Line({-ext, 0}, {ext, 0}, kStreet, asphalt);
  map.Line({0, -ext}, {0, ext}, kStreet, asphalt);
  for (float s : {-kRing, kRing}) {
    map.Line({-ext, s}, {ext, s}, kStreet, asphalt);
    map.Line({s, -ext}, {s, ext}, kStreet, asphalt);
  }
  if (course) course->Draw(map);
  return map.Take();
}

}  // namespace

LevelDef BuildAvatarCity(const StuntCourse* course) {
  BuildSkyAndSun();
  // Streets and pavements cover everything inside the ring road but the park's lawn.
  const float outer = kRing + kStreet * 0.5f, lawnNear = kBlockNear + kPavement, lawnFar = kBlockFar - kPavement;
  std::vector<GroundHole> holes = {{{-outer, -outer}, {outer, lawnNear}},
                                   {{-outer, lawnFar}, {outer, outer}},
                                   {{-outer, lawnNear}, {-lawnFar, lawnFar}},
                                   {{-lawnNear, lawnNear}, {outer, lawnFar}}};
  if (course)
    for (const GroundHole& h : course->Holes()) holes.push_back(h);
  BuildGround(kGround, holes);
  Dressing dressing;
  if (course) {
    course->Dress(dressing);
    // Trees on both sides of the course beyond the city.
    for (float along = -60.f; along < course->Layout().end; along += 17.f) {
      const bool byWater = along > -6.f && along < course->Layout().lastLanding + 10.f;
      const float off = byWater ? CourseLayout::kWaterHalf + 6.f : CourseLayout::kRoadWidth * 0.5f + 6.f;
      const float wobble = std::sin(along * 0.31f) * 2.5f;
      dressing.Tree(course->At(along, -off - wobble), 1.f + 0.2f * std::fabs(std::sin(along)));
      dressing.Tree(course->At(along + 8.f, off + wobble), 1.1f + 0.2f * std::fabs(std::cos(along)));
    }
  }
  DressStreets(dressing);
  int colour = 0;
  for (float sx : {-1.f, 1.f})
    for (float sz : {-1.f, 1.f}) DressBlock(dressing, sx, sz, sx < 0 && sz > 0, colour);
  DressPavementEdges(dressing);
  dressing.Emit();
  BuildWorldEdge(kGround);

  LevelDef def;
  def.playerStart = {-58.f, 0.15f, kBlockNear + 1.2f};  // by "C1", free to drive
  def.playerYawDeg = 180.f;
  def.bays = KerbBays();
  def.mapPicture = AvatarMap(course);
  def.mapCenter = course ? kel::Vector2{110, 0} : kel::Vector2{0, 0};
  def.mapSize = course ? 440.f : 170.f;
  return def;
}

std::shared_ptr<StreetMap> AvatarStreets() {
  auto map = std::make_shared<StreetMap>();
  // The crossings of the ring road and the two middle streets, row by row from the south-west.
  for (float z : {-kRing, 0.f, kRing})
    for (float x : {-kRing, 0.f, kRing}) map->crossings.push_back({x, z});
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) {
      const int i = row * 3 + col;
      if (col < 2) map->Link(i, i + 1);
      if (row < 2) map->Link(i, i + 3);
    }
  return map;
}

void BuildAvatarLevel() {
  const StuntCourse course(AvatarCourseDef());
  const Level level = BuildLevelCore(BuildAvatarCity(&course));
  course.Build(level.registry->carcamera.Get());
  AddAvatarLevelDressing();
}

}  // namespace kelvora
