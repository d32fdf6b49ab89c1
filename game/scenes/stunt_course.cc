// The stunt course: its look, its ramps and triggers, and the line a driver follows.
#include "game/scenes/stunt_course.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/gameplay/stunt_triggers.h"
#include "game/scenes/mesh_batch.h"

namespace kelvora {
namespace {

using kel::PrimitiveType;
using kel::Vector3;

constexpr float kRampHalf = CourseLayout::kRampWidth * 0.5f;
constexpr float kWall = CourseLayout::kWalledHalf;
constexpr float kWater = CourseLayout::kWaterHalf;
// The slope at a kicker's foot; the metres over which a landing's foot runs out level.
constexpr float kKickerFoot = 0.04f;
constexpr float kLandingRunOut = 8.f;
// The gravel bed at the end of the run-out, before the tyre wall.
constexpr float kTrap = 50.f;

// Where each jump's parts begin along the run.
struct JumpAt {
  float foot, lip, landingTop, landingEnd;
};

std::vector<JumpAt> Place(const std::vector<CourseJump>& jumps) {
  std::vector<JumpAt> out;
  float s = 0.f;
  for (const CourseJump& j : jumps) {
    JumpAt a;
    a.foot = s;
    a.lip = s + j.kickerLength;
    a.landingTop = a.lip + j.gap;
    a.landingEnd = a.landingTop + j.landingLength;
    out.push_back(a);
    s = a.landingEnd + j.flatAfter;
  }
  return out;
}

// A ramp's profile, from its low end: its slope grows evenly from `foot` over the first
// `curve` metres and keeps the lip's slope from there on. A kicker curves all the way, so a
// vehicle rolls onto it without scraping its nose and leaves it at the lip's angle; a landing
// is straight down from its top and runs out level at its foot.
struct Profile {
  float length, height, foot, curve;
  float Lip() const { return (height - foot * curve * 0.5f) / (length - curve * 0.5f); }
  float Y(float s) const {
    const float c = std::min(s, curve);
    return foot * c + (Lip() - foot) * c * c / (2.f * curve) + Lip() * std::max(0.f, s - curve);
  }
  float Slope(float s) const { return foot + (Lip() - foot) * std::min(s, curve) / curve; }
};

// Adds triangle (a, b, c) facing `n`, to the drawn mesh and the collider.
void Tri(kel::Mesh& m, kel::MeshData& solid, Vector3 a, Vector3 b, Vector3 c, Vector3 n) {
  if (Vector3::Dot(Vector3::Cross(b - a, c - a), n) < 0.f) std::swap(b, c);
  const auto base = static_cast<std::uint32_t>(m.vertices.size());
  for (const Vector3& v : {a, b, c}) {
    m.vertices.push_back(v);
    m.normals.push_back(n);
    m.uv.push_back({});
  }
  m.triangles.insert(m.triangles.end(), {base, base + 1, base + 2});
  const int first = static_cast<int>(solid.vertices.size());
  solid.vertices.insert(solid.vertices.end(), {a, b, c});
  solid.triangles.insert(solid.triangles.end(), {first, first + 1, first + 2});
}

// A ramp of its own, climbing along its forward over `size.z` to `size.y`: drawn with its own
// material and solid as a static triangle mesh, with white stripes across its slope and a
// chequered edge along its top.
kel::GameObject* MakeRamp(const std::string& name, Vector3 center, Vector3 size, float yawDeg, float foot, float curve, kel::Color paint) {
  kel::GameObject* go = kel::GameObject::Create(name);
  go->SetTag("Ramp");
  go->transform().SetPosition(center);
  go->transform().SetEulerAngles({0, yawDeg, 0});
  const Profile p{size.z, size.y, foot, std::min(curve, size.z)};
  const float w = size.x * 0.5f, z0 = -size.z * 0.5f;
  constexpr int kSteps = 16;
  auto mesh = std::make_shared<kel::Mesh>();
  auto solid = std::make_shared<kel::MeshData>();
  for (int i = 0; i < kSteps; ++i) {
    const float s0 = size.z * static_cast<float>(i) / kSteps, s1 = size.z * static_cast<float>(i + 1) / kSteps;
    const Vector3 a{-w, p.Y(s0), z0 + s0}, b{w, p.Y(s0), z0 + s0}, c{-w, p.Y(s1), z0 + s1}, d{w, p.Y(s1), z0 + s1};
    const Vector3 up = Vector3{0, s1 - s0, -(p.Y(s1) - p.Y(s0))}.Normalized();
    Tri(*mesh, *solid, a, c, d, up);
    Tri(*mesh, *solid, a, d, b, up);
    for (float x : {-w, w}) {  // the sides, down to the ground
      const Vector3 n{x < 0 ? -1.f : 1.f, 0, 0};
      Tri(*mesh, *solid, {x, 0, z0 + s0}, {x, 0, z0 + s1}, {x, p.Y(s1), z0 + s1}, n);
      Tri(*mesh, *solid, {x, 0, z0 + s0}, {x, p.Y(s1), z0 + s1}, {x, p.Y(s0), z0 + s0}, n);
    }
  }
  const float top = p.Y(size.z), z1 = size.z * 0.5f;
  Tri(*mesh, *solid, {-w, 0, z1}, {w, 0, z1}, {w, top, z1}, {0, 0, 1});
  Tri(*mesh, *solid, {-w, 0, z1}, {w, top, z1}, {-w, top, z1}, {0, 0, 1});
  mesh->name = name;
  mesh->MarkChanged();
  go->AddComponent<kel::MeshRenderer>(mesh, Paint(paint, name));
  go->AddComponent<kel::MeshCollider>()->mesh = solid;
  MeshBatch stripes;
  const int count = std::max(3, static_cast<int>(size.z / 3.f));
  for (int i = 1; i < count; ++i) {
    const float s = size.z * static_cast<float>(i) / static_cast<float>(count);
    const float angle = std::atan(p.Slope(s)) * kel::mathf::kRad2Deg;
    stripes.Add(PrimitiveType::Box, {0, p.Y(s) + 0.02f, z0 + s}, {size.x * 0.86f, 0.03f, 0.5f}, {-angle, 0, 0});
  }
  const float lipAngle = std::atan(p.Lip()) * kel::mathf::kRad2Deg;
  for (int row = 0; row < 2; ++row)
    for (int i = 0; i < 10; ++i) {
      if ((i + row) % 2 != 0) continue;
      const float x = -w * 0.9f + size.x * 0.09f * (static_cast<float>(i) + 0.5f);
      const float s = size.z - 0.25f - 0.5f * static_cast<float>(row);
      stripes.Add(PrimitiveType::Box, {x, p.Y(s) + 0.025f, z0 + s}, {size.x * 0.09f, 0.04f, 0.5f}, {-lipAngle, 0, 0});
    }
  stripes.Emit("Stripes", Paint({0.96f, 0.96f, 0.94f, 1}, "Ramp Stripes"), &go->transform());
  return go;
}

// A trigger volume of `size` at `center`, turned by `yawDeg`, named `name`.
kel::GameObject* Volume(const std::string& name, Vector3 center, Vector3 size, float yawDeg, kel::Transform* parent) {
  kel::GameObject* go = kel::GameObject::Create(name);
  if (parent) go->transform().SetParent(parent, false);
  go->transform().SetPosition(center);
  go->transform().SetEulerAngles({0, yawDeg, 0});
  auto* box = go->AddComponent<kel::BoxCollider>();
  box->isTrigger = true;
  box->size = size;
  return go;
}

}  // namespace

StuntCourse::StuntCourse(CourseDef def) : def_(std::move(def)), turn_(kel::Quaternion::Euler(0, def_.yawDeg, 0)) {
  const std::vector<JumpAt> at = Place(def_.jumps);
  layout_.lastLanding = at.empty() ? 0.f : at.back().landingEnd;
  layout_.end = layout_.lastLanding + def_.runOut;
}

Vector3 StuntCourse::At(float along, float across, float up) const { return def_.foot + turn_ * Vector3{across, up, along}; }

void StuntCourse::Dress(Dressing& d) const {
  const float yaw = def_.yawDeg;
  const Vector3 turn{0, yaw, 0};
  const float walledEnd = layout_.lastLanding + 8.f;
  const std::vector<JumpAt> at = Place(def_.jumps);
  // The run-up, the walled section (wider, for the gravel beside the ramps) and the run-out.
  d.Road(At(-def_.runUp), At(-4.f), CourseLayout::kRoadWidth);
  d.Road(At(-4.f), At(walledEnd), 2.f * kWall, false);
  d.Road(At(walledEnd), At(layout_.end), CourseLayout::kRoadWidth);
  // Chevrons on the run-up pointing down the run.
  for (float s = -def_.runUp + 12.f; s < -12.f; s += 14.f)
    for (float side : {-1.f, 1.f}) d.Patch("Arrow", At(s, side * 1.05f, 0.03f), {0.55f, 3.f}, yaw - side * 55.f);
  // Gravel beside the ramps and in every gap: fall-out ground.
  const float gravelMid = (kRampHalf + kWall - 0.4f) * 0.5f, gravelWidth = kWall - 0.4f - kRampHalf;
  for (float side : {-1.f, 1.f}) d.Patch("Gravel", At(walledEnd * 0.5f, side * gravelMid, 0.03f), {gravelWidth, walledEnd}, yaw);
  for (std::size_t i = 0; i < at.size(); ++i) {
    const float gap = at[i].landingTop - at[i].lip;
    d.Patch("Gravel", At(at[i].lip + gap * 0.5f, 0, 0.03f), {CourseLayout::kRampWidth, gap}, yaw);
    for (float x = -kRampHalf + 0.5f; x < kRampHalf; x += 2.f)  // hazard stripes across the gap's ends
      for (float s : {at[i].lip + 0.6f, at[i].landingTop - 0.6f}) d.Patch("Hazard Red", At(s, x, 0.04f), {1.f, 0.8f}, yaw);
  }
  // Barriers: red and white blocks on a solid wall, each side of the walled section.
  for (float side : {-1.f, 1.f}) {
    int n = 0;
    for (float s = -4.f; s + 2.f <= walledEnd; s += 2.f, ++n)
      d.Block(n % 2 == 0 ? "Barrier Red" : "Barrier White", At(s + 1.f, side * kWall, 0.5f), {0.7f, 1.f, 1.96f}, turn);
    d.Wall(At((walledEnd - 4.f) * 0.5f, side * kWall, 0.5f), {0.7f, 1.f, walledEnd + 4.f}, turn);
    // Water beyond it, its far bank a low concrete kerb, and flags along the bank.
    d.Patch("Water", At(walledEnd * 0.5f, side * (kWall + kWater) * 0.5f + side * 0.35f, 0.02f), {kWater - kWall - 0.7f, walledEnd + 4.f}, yaw);
    d.Solid(0, At(walledEnd * 0.5f - 2.f, side * (kWater + 0.3f), 0.3f), {0.6f, 0.6f, walledEnd + 4.f}, turn);
    int f = 0;
    for (float s = 4.f; s < walledEnd; s += 16.f, ++f) {
      d.Block("Metal", At(s, side * (kWater + 1.2f), 3.f), {0.1f, 6.f, 0.1f}, turn, false, PrimitiveType::Cylinder);
      d.Block(f % 2 == 0 ? "Flag Blue" : "Flag Yellow", At(s + 0.8f, side * (kWater + 1.2f), 5.3f), {0.04f, 1.f, 1.5f}, turn);
    }
  }
  // The start gate over the first kicker's foot, and the finish gate where the run-out begins:
  // two pillars and a chequered banner.
  const auto gate = [&](float at, float half) {
    constexpr float kHeight = 7.f;
    for (float side : {-1.f, 1.f}) {
      d.Block("Banner Black", At(at, side * (half + 0.9f), kHeight * 0.5f), {1.f, kHeight, 1.f}, turn, true);
      d.Block("Barrier Red", At(at, side * (half + 0.9f), kHeight + 0.4f), {1.3f, 0.8f, 1.3f}, turn);
      d.Block("Flag Yellow", At(at + 0.7f, side * (half + 0.9f), kHeight + 1.5f), {0.04f, 0.9f, 1.3f}, turn);
      d.Block("Metal", At(at, side * (half + 0.9f), kHeight + 1.4f), {0.08f, 1.6f, 0.08f}, turn, false, PrimitiveType::Cylinder);
    }
    const float span = 2.f * half + 1.f;
    d.Block("Barrier Red", At(at, 0, kHeight - 0.2f), {span, 0.4f, 0.5f}, turn);
    for (int row = 0; row < 2; ++row)
      for (int i = 0; i < 20; ++i) {
        const float x = -span * 0.5f + span / 20.f * (static_cast<float>(i) + 0.5f);
        d.Block((i + row) % 2 == 0 ? "Banner Black" : "Barrier White", At(at, x, kHeight + 0.2f + 0.4f * static_cast<float>(row)),
                {span / 20.f, 0.4f, 0.45f}, turn);
      }
  };
  gate(-2.f, kWall);
  gate(layout_.lastLanding + 12.f, CourseLayout::kRoadWidth * 0.5f + 0.6f);
  // The chequered start line at the foot, and the finish line where the run-out begins.
  for (float s : {-0.6f, layout_.lastLanding + 3.f})
    for (int row = 0; row < 2; ++row)
      for (int i = 0; i < 14; ++i) {
        const float w = (s < 0 ? CourseLayout::kRampWidth : CourseLayout::kRoadWidth - 1.f) / 14.f;
        const float x = -w * 7.f + w * (static_cast<float>(i) + 0.5f);
        if ((i + row) % 2 == 0) d.Patch("Banner Black", At(s + 0.5f * static_cast<float>(row), x, 0.035f), {w, 0.5f}, yaw);
        else d.Patch("Ramp Stripe", At(s + 0.5f * static_cast<float>(row), x, 0.035f), {w, 0.5f}, yaw);
      }
  // Lamp posts along the run-out, and the tyre wall that ends it behind a gravel trap.
  for (float s = walledEnd + 10.f; s < layout_.end - 10.f; s += 30.f) {
    d.LampPost(At(s, -CourseLayout::kRoadWidth * 0.5f - 1.5f), yaw + 90.f);
    d.LampPost(At(s + 15.f, CourseLayout::kRoadWidth * 0.5f + 1.5f), yaw - 90.f);
  }
  d.Patch("Gravel", At(layout_.end - kTrap * 0.5f + 6.f, 0, 0.04f), {CourseLayout::kRoadWidth + 6.f, kTrap + 12.f}, yaw);
  for (int row = 0; row < 4; ++row)
    for (int i = 0; i < 15; ++i) {
      const float x = -CourseLayout::kRoadWidth * 0.5f - 3.f + 1.4f * static_cast<float>(i) + (row % 2 == 0 ? 0.f : 0.7f);
      d.Block(row == 3 && i % 2 == 0 ? "Barrier White" : row == 3 ? "Barrier Red" : "Tyre",
              At(layout_.end + 12.f, x, 0.2f + 0.42f * static_cast<float>(row)), {1.3f, 0.4f, 1.3f}, turn, false, PrimitiveType::Cylinder);
    }
  d.Wall(At(layout_.end + 12.f, 0, 0.85f), {CourseLayout::kRoadWidth + 6.f, 1.7f, 1.4f}, turn);
  // Raked lines across the gravel bed.
  for (float s = layout_.end - kTrap + 6.f; s < layout_.end + 10.f; s += 3.f) d.Patch("Concrete", At(s, 0, 0.05f), {CourseLayout::kRoadWidth + 5.f, 0.25f}, yaw);
}

void StuntCourse::Build(kel::GameObject* drivingCamera) const {
  const float yaw = def_.yawDeg;
  const std::vector<JumpAt> at = Place(def_.jumps);
  kel::GameObject* ramps = kel::GameObject::Create("Ramps");
  const kel::Color kickerPaint{0.96f, 0.5f, 0.08f, 1}, landingPaint{0.12f, 0.5f, 0.86f, 1};
  for (std::size_t i = 0; i < at.size(); ++i) {
    const CourseJump& j = def_.jumps[i];
    const std::string n = std::to_string(i + 1);
    MakeRamp("Kicker " + n, At(at[i].foot + j.kickerLength * 0.5f), {CourseLayout::kRampWidth, j.height, j.kickerLength}, yaw,
             kKickerFoot, j.kickerLength, kickerPaint)
        ->transform().SetParent(&ramps->transform(), true);
    MakeRamp("Landing " + n, At(at[i].landingTop + j.landingLength * 0.5f), {CourseLayout::kRampWidth, j.landingHeight, j.landingLength},
             yaw + 180.f, 0.f, kLandingRunOut, landingPaint)
        ->transform().SetParent(&ramps->transform(), true);
  }
  kel::GameObject* triggers = kel::GameObject::Create("Course Triggers");
  kel::Transform* t = &triggers->transform();
  // The stunt start stands a few metres up the first kicker: a vehicle passing it is already
  // climbing, so it cannot come to rest on level ground before the jump.
  Volume("Stunt Start", At(3.f, 0, 2.5f), {CourseLayout::kRampWidth, 5.f, 1.2f}, yaw, t)->AddComponent<EnterStartStunts>();
  // The wheel camera takes over at the first and the last lip; the landings turn the anchor.
  for (std::size_t i : {std::size_t{0}, at.size() - 1}) {
    if (at.empty()) break;
    Volume("CamChange2", At(at[i].lip - 1.5f, 0, 3.f + def_.jumps[i].height * 0.5f), {CourseLayout::kRampWidth, 6.f + def_.jumps[i].height, 1.f}, yaw, t);
    if (at.size() == 1) break;
  }
  for (std::size_t i = 0; i < at.size(); ++i)
    Volume("Landing Camera " + std::to_string(i + 1), At(at[i].landingTop + 3.f, 0, 5.f), {CourseLayout::kRampWidth + 2.f, 10.f, 1.5f}, yaw, t)
        ->SetTag("CamChange3");
  // The camera closes in on the run-up of the last jump and opens again on the run-out.
  if (!at.empty()) {
    auto* close = Volume("Triggerrrrrrr", At(at.back().foot - 6.f, 0, 2.5f), {2.f * kWall, 5.f, 1.f}, yaw, t)->AddComponent<Triggerrrrrrr>();
    auto* open = Volume("Exitttt", At(layout_.lastLanding + 6.f, 0, 2.5f), {2.f * kWall, 5.f, 1.f}, yaw, t)->AddComponent<Exitttt>();
    close->Camee = drivingCamera;
    open->Cameee = drivingCamera;
  }
  // Fall-outs: the gravel beside the ramps and in the gaps. Fail: the water beyond the walls.
  const float walledEnd = layout_.lastLanding + 8.f;
  const float gravelMid = (kRampHalf + kWall - 0.4f) * 0.5f, gravelWidth = kWall - 0.4f - kRampHalf;
  for (float side : {-1.f, 1.f}) {
    Volume("FallOut", At(walledEnd * 0.5f, side * gravelMid, 0.6f), {gravelWidth, 1.2f, walledEnd}, yaw, t)->SetTag("FallOut");
    Volume("Water", At(walledEnd * 0.5f, side * (kWall + kWater) * 0.5f + side * 0.35f, 0.75f), {kWater - kWall - 0.7f, 1.5f, walledEnd + 4.f}, yaw, t)
        ->AddComponent<FailCheck>();
  }
  Volume("Gravel Trap", At(layout_.end - kTrap * 0.5f + 6.f, 0, 1.f), {CourseLayout::kRoadWidth + 6.f, 2.f, kTrap + 12.f}, yaw, t)
      ->AddComponent<GravelTrap>();
  for (const JumpAt& j : at)
    Volume("FallOut", At((j.lip + j.landingTop) * 0.5f, 0, 0.5f), {CourseLayout::kRampWidth, 1.f, j.landingTop - j.lip - 1.f}, yaw, t)->SetTag("FallOut");

  // "Home": the sign over the run-up that shows the way to the gate, gone once the run starts.
  kel::GameObject* home = kel::GameObject::Create("Home");
  home->SetTag("Home");
  home->transform().SetPosition(At(-def_.runUp + 6.f));
  home->transform().SetEulerAngles({0, yaw, 0});
  MeshBatch posts, board, arrow;
  const float half = CourseLayout::kRoadWidth * 0.5f + 0.8f;
  for (float side : {-1.f, 1.f}) posts.Add(PrimitiveType::Cylinder, {side * half, 2.9f, 0}, {0.35f, 5.8f, 0.35f});
  board.Add(PrimitiveType::Box, {0, 5.6f, 0}, {2.f * half + 0.6f, 1.6f, 0.25f});
  // A chevron pointing down the run, painted on both faces of the board.
  for (float face : {-0.14f, 0.14f})
    for (int k = 0; k < 3; ++k) {
      const float x = -3.f + 3.f * static_cast<float>(k);
      arrow.Add(PrimitiveType::Box, {x - 0.35f, 5.6f, face}, {0.28f, 1.f, 0.05f}, {0, 0, -35.f});
      arrow.Add(PrimitiveType::Box, {x + 0.35f, 5.6f, face}, {0.28f, 1.f, 0.05f}, {0, 0, 35.f});
    }
  posts.Emit("Posts", Paint({0.3f, 0.32f, 0.35f, 1}, "Home Posts"), &home->transform());
  board.Emit("Board", Paint({0.1f, 0.55f, 0.2f, 1}, "Home Board"), &home->transform());
  arrow.Emit("Arrows", Paint({0.98f, 0.92f, 0.3f, 1}, "Home Arrows"), &home->transform(), false);

  // The line a driver follows, in driving order, and its marker.
  kel::GameObject* course = kel::GameObject::Create("Course");
  course->AddComponent<Re>();
  std::vector<Vector3> points = def_.approach;
  for (float s : {-def_.runUp * 0.66f, -def_.runUp * 0.33f, -10.f}) points.push_back(At(s));
  for (std::size_t i = 0; i < at.size(); ++i) {
    const CourseJump& j = def_.jumps[i];
    points.push_back(At(at[i].foot));
    points.push_back(At(at[i].lip, 0, j.height));
    points.push_back(At(at[i].landingTop + j.landingLength * 0.4f, 0, j.landingHeight * 0.6f));
    points.push_back(At(at[i].landingEnd));
  }
  for (float s = layout_.lastLanding + 30.f; s < layout_.end - kTrap; s += 30.f) points.push_back(At(s));
  points.push_back(At(layout_.end - kTrap + 20.f));
  for (std::size_t i = 0; i < points.size(); ++i) {
    kel::GameObject* p = kel::GameObject::Create("CoursePoint" + std::to_string(i));
    p->transform().SetParent(&course->transform(), false);
    p->transform().SetPosition(points[i]);
  }
}

void StuntCourse::Draw(MapPainter& map) const {
  const kel::Color asphalt{0.3f, 0.3f, 0.33f, 1}, water{0.2f, 0.45f, 0.7f, 1}, ramp{0.95f, 0.55f, 0.1f, 1}, landing{0.15f, 0.5f, 0.85f, 1};
  auto xz = [](Vector3 v) { return kel::Vector2{v.x, v.z}; };
  const float walledEnd = layout_.lastLanding + 8.f;
  map.Line(xz(At(0, -kWater * 0.7f)), xz(At(walledEnd, -kWater * 0.7f)), kWater * 0.6f, water);
  map.Line(xz(At(0, kWater * 0.7f)), xz(At(walledEnd, kWater * 0.7f)), kWater * 0.6f, water);
  map.Line(xz(At(-def_.runUp)), xz(At(layout_.end)), CourseLayout::kRoadWidth, asphalt);
  const std::vector<JumpAt> at = Place(def_.jumps);
  for (const JumpAt& j : at) {
    map.Line(xz(At(j.foot)), xz(At(j.lip)), CourseLayout::kRampWidth, ramp);
    map.Line(xz(At(j.landingTop)), xz(At(j.landingEnd)), CourseLayout::kRampWidth, landing);
  }
}

std::vector<GroundHole> StuntCourse::Holes() const {
  // Corners of the run-up to the tyre wall, widest (the water) over its length.
  std::vector<GroundHole> out;
  auto box = [this](float s0, float s1, float half) {
    const Vector3 a = At(s0, -half), b = At(s1, half);
    return GroundHole{{std::min(a.x, b.x), std::min(a.z, b.z)}, {std::max(a.x, b.x), std::max(a.z, b.z)}};
  };
  out.push_back(box(-def_.runUp, -4.f, CourseLayout::kRoadWidth * 0.5f));
  out.push_back(box(-4.f, layout_.lastLanding + 8.f, kWater - 0.1f));
  out.push_back(box(layout_.lastLanding + 8.f, layout_.end, CourseLayout::kRoadWidth * 0.5f));
  return out;
}

void BuildWorldEdge(float size) {
  kel::GameObject* edge = kel::GameObject::Create("World Edge");
  Volume("Fall Zone", {0, -30.f, 0}, {size * 3.f, 10.f, size * 3.f}, 0.f, &edge->transform())->AddComponent<charFail>();
  Volume("Lost Vehicle", {0, -60.f, 0}, {size * 3.f, 10.f, size * 3.f}, 0.f, &edge->transform())->AddComponent<FailCheck>();
}

}  // namespace kelvora
