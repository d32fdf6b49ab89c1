// "KelvoraGame": the stunt-ramp level. The player starts on foot in the middle of a fenced
// parking lot with the 35 vehicles in two rows; the lot opens north onto a long runway of
// three ramp jumps, each with its landing, between rows of buildings, trees and lamp posts.
// The stunt start gate stands over the first take-off.
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/physics/physics.h"
#include "game/gameplay/stunt_triggers.h"
#include "game/scenes/level_common.h"
#include "game/scenes/level_dressing.h"
#include "game/scenes/level_scenes.h"
#include "game/scenes/vehicle_models.h"

namespace kelvora {
namespace {

using kel::Vector2;
using kel::Vector3;

constexpr float kLotHalfX = 40.f, kLotHalfZ = 20.f;
constexpr float kRoadWidth = 14.f;
constexpr float kRunwayEnd = 430.f;

// Ramp jumps along the runway: take-off centre, size, and the landing's centre and size.
struct Jump {
  float z;
  Vector3 size;
  float landingZ;
  Vector3 landingSize;
};
constexpr Jump kJumps[] = {
    {90.f, {10.f, 2.6f, 13.f}, 124.f, {10.f, 2.2f, 16.f}},
    {190.f, {10.f, 4.2f, 18.f}, 232.f, {10.f, 3.4f, 22.f}},
    {310.f, {12.f, 6.f, 24.f}, 366.f, {12.f, 5.f, 30.f}},
};
// The stunt start volume stands a few metres up the first take-off: a vehicle passing it is
// already climbing, so it does not come to rest on level ground before the jump.
constexpr float kStuntStartZ = 86.5f;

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

void DressRunway(Dressing& d) {
  d.Road({0, 0, kLotHalfZ}, {0, 0, kRunwayEnd}, kRoadWidth);
  // The turning circle at the end, and a cross road back towards the lot.
  d.Road({-60, 0, kRunwayEnd}, {60, 0, kRunwayEnd}, kRoadWidth);
  d.Road({-60, 0, kRunwayEnd + kRoadWidth * 0.5f}, {-60, 0, 40}, kRoadWidth);
  d.Road({60, 0, kRunwayEnd + kRoadWidth * 0.5f}, {60, 0, 40}, kRoadWidth);
  d.Road({-60 - kRoadWidth * 0.5f, 0, 40}, {60 + kRoadWidth * 0.5f, 0, 40}, kRoadWidth);
  // The stunt start gate over the first take-off, with the chequered line at the ramp's foot.
  for (float side : {-1.f, 1.f}) d.Solid(0, {side * (kRoadWidth * 0.5f + 0.8f), 3.f, kStuntStartZ}, {1.2f, 6.f, 1.2f});
  d.Solid(1, {0, 6.4f, kStuntStartZ}, {kRoadWidth + 2.8f, 1.0f, 1.2f});
  const float footZ = kJumps[0].z - kJumps[0].size.z * 0.5f - 0.7f;
  for (int i = 0; i < 8; ++i)
    d.Marking({-kRoadWidth * 0.5f + 0.875f + static_cast<float>(i) * 1.75f, 0.01f, footZ}, {0.875f, 1.2f}, 0.f, i % 2 == 0);
  for (const Jump& j : kJumps) {
    d.Ramp({0, 0, j.z}, j.size, 0.f);
    d.Ramp({0, 0, j.landingZ}, j.landingSize, 180.f);
    // Barriers beside each take-off and landing keep the line.
    for (float side : {-1.f, 1.f}) {
      d.Solid(0, {side * (j.size.x * 0.5f + 0.6f), 0.5f, j.z}, {0.6f, 1.f, j.size.z});
      d.Solid(2, {side * (j.size.x * 0.5f + 0.6f), 1.02f, j.z}, {0.62f, 0.04f, j.size.z});
      d.Solid(0, {side * (j.landingSize.x * 0.5f + 0.6f), 0.5f, j.landingZ}, {0.6f, 1.f, j.landingSize.z});
    }
  }
  for (float z = 60.f; z < kRunwayEnd; z += 30.f) {
    d.LampPost({-kRoadWidth * 0.5f - 1.5f, 0, z}, 90.f);
    d.LampPost({kRoadWidth * 0.5f + 1.5f, 0, z + 15.f}, -90.f);
  }
  for (float z = 30.f; z < kRunwayEnd - 10.f; z += 18.f) {
    const float wobble = std::sin(z * 0.37f) * 2.f;
    d.Tree({-kRoadWidth * 0.5f - 6.f - wobble, 0, z}, 1.f + 0.2f * std::fabs(std::sin(z)));
    d.Tree({kRoadWidth * 0.5f + 6.f + wobble, 0, z + 9.f}, 1.f + 0.2f * std::fabs(std::cos(z)));
  }
  // Buildings outside the loop road on both sides, and a row south of the lot.
  int colour = 0;
  for (float z = 20.f; z < kRunwayEnd; z += 34.f) {
    const float h = 10.f + 14.f * std::fabs(std::sin(z * 0.11f));
    d.Building({-84.f, 0, z}, {16.f, h, 24.f}, colour++);
    d.Building({84.f, 0, z + 12.f}, {16.f, 24.f - h * 0.5f, 22.f}, colour++);
  }
  for (float x = -60.f; x <= 60.f; x += 24.f) d.Building({x, 0, -44.f}, {18.f, 9.f + 6.f * std::fabs(std::cos(x)), 12.f}, colour++);
  // Grass islands inside the loop with trees.
  for (float z = 70.f; z < kRunwayEnd - 20.f; z += 40.f)
    for (float x : {-34.f, 34.f}) d.Tree({x + std::sin(z) * 6.f, 0, z}, 1.2f);
}

std::shared_ptr<kel::Texture> StuntMap() {
  MapPainter map({0, 190}, 520);
  const kel::Color asphalt{0.3f, 0.3f, 0.33f, 1};
  map.Rect({-kLotHalfX, -kLotHalfZ}, {kLotHalfX, kLotHalfZ}, asphalt);
  map.Line({0, kLotHalfZ}, {0, kRunwayEnd}, kRoadWidth, asphalt);
  map.Line({-60, kRunwayEnd}, {60, kRunwayEnd}, kRoadWidth, asphalt);
  map.Line({-60, 40}, {-60, kRunwayEnd}, kRoadWidth, asphalt);
  map.Line({60, 40}, {60, kRunwayEnd}, kRoadWidth, asphalt);
  map.Line({-60, 40}, {60, 40}, kRoadWidth, asphalt);
  for (const Jump& j : kJumps) {
    map.Rect({-j.size.x * 0.5f, j.z - j.size.z * 0.5f}, {j.size.x * 0.5f, j.z + j.size.z * 0.5f}, {0.95f, 0.55f, 0.1f, 1});
    map.Rect({-j.landingSize.x * 0.5f, j.landingZ - j.landingSize.z * 0.5f}, {j.landingSize.x * 0.5f, j.landingZ + j.landingSize.z * 0.5f},
             {0.95f, 0.55f, 0.1f, 1});
  }
  for (float z = 20.f; z < kRunwayEnd; z += 34.f) {
    map.Rect({-92, z - 12}, {-76, z + 12}, {0.7f, 0.68f, 0.62f, 1});
    map.Rect({76, z}, {92, z + 23}, {0.7f, 0.68f, 0.62f, 1});
  }
  return map.Take();
}

}  // namespace

void BuildStuntLevel() {
  BuildSkyAndSun();
  // No grass under the lot and the roads.
  const float r = kRoadWidth * 0.5f;
  BuildGround(900.f, {{{-kLotHalfX, -kLotHalfZ}, {kLotHalfX, kLotHalfZ}},
                      {{-r, kLotHalfZ}, {r, kRunwayEnd + r}},
                      {{-60 - r, 40 - r}, {-60 + r, kRunwayEnd + r}},
                      {{60 - r, 40 - r}, {60 + r, kRunwayEnd + r}},
                      {{-60 - r, kRunwayEnd - r}, {60 + r, kRunwayEnd + r}},
                      {{-60 - r, 40 - r}, {60 + r, 40 + r}}});
  Dressing dressing;
  DressLot(dressing);
  DressRunway(dressing);
  dressing.Emit();
  // Where the stunt run begins: a thin volume across the first take-off, between its barriers.
  kel::GameObject* start = kel::GameObject::Create("Stunt Start");
  start->transform().SetPosition({0, 0, kStuntStartZ});
  auto* gate = start->AddComponent<kel::BoxCollider>();
  gate->isTrigger = true;
  gate->center = {0, 2.5f, 0};
  gate->size = {kJumps[0].size.x, 5.f, 1.2f};
  start->AddComponent<EnterStartStunts>();

  LevelDef def;
  def.playerStart = {-34.f, 0.f, 0.f};
  def.playerYawDeg = 0.f;
  def.bays = LotBays();
  def.mapPicture = StuntMap();
  def.mapCenter = {0, 190};
  def.mapSize = 520;
  BuildLevelCore(def);
  AddStuntLevelDressing();
}

}  // namespace kelvora
