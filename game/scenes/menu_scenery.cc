// The menu's scenery: a stunt park on a plateau high above the sea of the level maps, ringed
// by towers, for the menu camera's slow flight. The camera's flight ends 864 m up, at z 482,
// looking along about −137° of heading, so the park lies ahead of it in the −x, −z quarter.
#include <cmath>
#include <random>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/render/primitives.h"
#include "engine/render/render.h"
#include "game/art/picture.h"
#include "game/scenes/menu_scene.h"
#include "game/scenes/mesh_batch.h"

namespace kelvora {
namespace {

using kel::Color;
using kel::GameObject;
using kel::Material;
using kel::PrimitiveType;
using kel::Vector3;

constexpr float kGround = 850.f;                    // the park's ground height
constexpr Vector3 kFocus{-95.f, kGround, 400.f};    // where the camera looks most of the time
constexpr float kParkHeading = -137.f;              // the camera's final heading, degrees
constexpr float kRampSide = -24.f;                  // the ramps stand left of the view's middle

std::shared_ptr<kel::Texture> Tiles(int w, int h, const std::function<Color(int x, int y)>& paint, const char* name) {
  std::vector<std::uint8_t> rgba;
  rgba.reserve(static_cast<std::size_t>(w) * h * 4);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      Color c = paint(x, y);
      rgba.insert(rgba.end(), {static_cast<std::uint8_t>(c.r * 255), static_cast<std::uint8_t>(c.g * 255),
                               static_cast<std::uint8_t>(c.b * 255), 255});
    }
  return std::make_shared<kel::Texture>(w, h, std::move(rgba), name);
}

std::shared_ptr<Material> Textured(std::shared_ptr<kel::Texture> tex, kel::Vector2 scale, const char* name, Color tint = Color::White()) {
  auto m = std::make_shared<Material>(tint);
  m->name = name;
  m->mainTexture = std::move(tex);
  m->mainTextureScale = scale;
  return m;
}

GameObject* Place(PrimitiveType type, const char* name, std::shared_ptr<Material> mat, Vector3 pos, Vector3 scale,
                  float heading = 0, kel::Transform* parent = nullptr) {
  GameObject* go = kel::CreatePrimitive(type, name, std::move(mat), parent);
  go->transform().SetPosition(pos);
  go->transform().SetLocalScale(scale);
  go->transform().SetEulerAngles({0, heading, 0});
  return go;
}

// A point `along` metres ahead of the focus on the park's heading and `side` metres to its right.
Vector3 ParkPoint(float along, float side, float up = 0) {
  float a = kParkHeading * 3.14159265f / 180.f;
  Vector3 fwd{std::sin(a), 0, std::cos(a)}, right{std::cos(a), 0, -std::sin(a)};
  return {kFocus.x + fwd.x * along + right.x * side, kGround + up, kFocus.z + fwd.z * along + right.z * side};
}

void Sky() {
  auto sky = std::make_shared<Material>(Color{0.16f, 0.4f, 0.85f, 1}, kel::Shader::Skybox);
  sky->horizonColor = {0.86f, 0.9f, 0.98f, 1};
  sky->groundColor = {0.45f, 0.5f, 0.45f, 1};
  kel::RenderSettings::SetSkybox(sky);
  kel::RenderSettings::SetAmbientLight({0.46f, 0.5f, 0.58f, 1});
  GameObject* sun = GameObject::Create("Sun");
  sun->transform().SetEulerAngles({42, -60, 0});
  auto* light = sun->AddComponent<kel::Light>();
  light->color = {1.f, 0.95f, 0.85f, 1};
  light->shadows = kel::LightShadows::Hard;
}

void Ground() {
  auto grass = Tiles(64, 64, [](int x, int y) {
    float n = static_cast<float>((x * 73 + y * 151 + (x * y) % 7) % 17) / 17.f;
    return Color{0.3f + 0.05f * n, 0.52f + 0.06f * n, 0.22f, 1};
  }, "Grass");
  Place(PrimitiveType::Plane, "Ground", Textured(grass, {120, 120}, "Grass"), {kFocus.x, kGround - 0.02f, kFocus.z}, {900, 1, 900})
      ->GetComponent<kel::MeshRenderer>()->castShadows = false;
  // The arena: asphalt with white lane marks and a yellow edge.
  auto asphalt = Tiles(128, 128, [](int x, int y) {
    float n = static_cast<float>((x * 31 + y * 17 + (x ^ y) % 5) % 11) / 11.f;
    Color c{0.2f + 0.04f * n, 0.21f + 0.04f * n, 0.23f + 0.04f * n, 1};
    if (x >= 60 && x < 68 && (y / 16) % 2 == 0) c = {0.92f, 0.92f, 0.9f, 1};
    if (y < 5 || y >= 123) c = {0.95f, 0.78f, 0.1f, 1};
    return c;
  }, "Asphalt");
  GameObject* arena = Place(PrimitiveType::Plane, "Arena", Textured(asphalt, {4, 4}, "Asphalt"), ParkPoint(10, 0, 0.01f), {150, 1, 150},
                            kParkHeading);
  arena->GetComponent<kel::MeshRenderer>()->castShadows = false;
}

// The mega ramp and its landing, striped, on pillars. The small pieces of one paint are merged
// into one mesh each (one draw instead of dozens).
void Ramps() {
  auto orange = Paint({0.98f, 0.5f, 0.1f, 1}, "Orange");
  auto red = Paint({0.88f, 0.15f, 0.15f, 1}, "Red");
  auto white = Paint({0.95f, 0.95f, 0.95f, 1}, "White");
  auto steel = Paint({0.5f, 0.52f, 0.56f, 1}, "Steel");
  auto yellow = Paint({1.f, 0.82f, 0.15f, 1}, "Yellow");
  auto heading = [](float extra = 0) { return Vector3{0, kParkHeading + extra, 0}; };

  // Take-off: the slope rises away from the camera, painted with chevrons up its run.
  auto chevrons = Tiles(64, 64, [](int x, int y) {
    int v = (y + std::abs(x - 32)) % 32;
    bool edge = x < 4 || x >= 60;
    if (edge) return Color{0.95f, 0.95f, 0.95f, 1};
    return v < 12 ? Color{1.f, 0.85f, 0.2f, 1} : Color{0.98f, 0.5f, 0.1f, 1};
  }, "Chevrons");
  auto rampPaint = Textured(chevrons, {1, 5}, "Ramp");
  Place(PrimitiveType::Wedge, "MegaRamp", rampPaint, ParkPoint(-10, kRampSide, 7), {16, 14, 46}, kParkHeading);
  MeshBatch redParts, whiteParts, steelParts, yellowParts, orangeParts;
  for (int i = 0; i < 4; ++i) {
    float along = -28.f + static_cast<float>(i) * 11.f, h = 14.f * (along + 33.f) / 46.f;
    for (float side : {-8.2f, 8.2f})
      (i % 2 ? whiteParts : redParts).Add(PrimitiveType::Box, ParkPoint(along, kRampSide + side, h * 0.5f), {0.4f, h, 2.f}, heading());
  }
  // Landing: a slope falling away, beyond a gap.
  Place(PrimitiveType::Wedge, "Landing", Textured(chevrons, {1, 4}, "Landing", {1.f, 0.75f, 0.75f, 1}), ParkPoint(55, kRampSide, 6),
        {16, 12, 40}, kParkHeading + 180);
  steelParts.Add(PrimitiveType::Box, ParkPoint(30, kRampSide, 11.5f), {16, 1, 10}, heading());
  for (float side : {-7.f, 7.f})
    for (float along : {26.f, 34.f}) steelParts.Add(PrimitiveType::Cylinder, ParkPoint(along, kRampSide + side, 5.5f), {1, 11, 1});
  // Small kickers across the arena.
  const float kickers[][3] = {{-45, -40, 30}, {-30, 42, -20}, {10, -55, 60}, {5, 50, -70}, {-60, 10, 15}, {70, -40, 100}};
  int n = 0;
  for (const auto& k : kickers)
    (n++ % 2 ? yellowParts : orangeParts).Add(PrimitiveType::Wedge, ParkPoint(k[0], kRampSide + k[1], 1.2f), {6, 2.4f, 9}, heading(k[2]));
  // A wall of containers behind the landing.
  const Color paints[] = {{0.15f, 0.45f, 0.8f, 1}, {0.85f, 0.2f, 0.15f, 1}, {0.2f, 0.6f, 0.3f, 1}, {0.95f, 0.7f, 0.1f, 1}};
  MeshBatch containers[4];
  std::mt19937 rng(7);
  for (int i = 0; i < 18; ++i) {
    int row = i % 6, level = i / 6;
    containers[rng() % 4].Add(PrimitiveType::Box,
                              ParkPoint(90, kRampSide - 32.f + static_cast<float>(row) * 12.8f, 1.3f + 2.6f * static_cast<float>(level)),
                              {12, 2.6f, 2.5f}, heading(90));
  }
  for (int i = 0; i < 4; ++i) containers[i].Emit("Containers", Paint(paints[i], "Container"));
  // Flags on poles along the run-up.
  for (int i = 0; i < 6; ++i) {
    float along = -50.f + static_cast<float>(i) * 14.f;
    for (float side : {-14.f, 14.f}) {
      whiteParts.Add(PrimitiveType::Cylinder, ParkPoint(along, kRampSide + side, 4), {0.25f, 8, 0.25f});
      (i % 2 ? yellowParts : redParts)
          .Add(PrimitiveType::Box, ParkPoint(along, kRampSide + side + (side > 0 ? 1.1f : -1.1f), 7.2f), {2.2f, 1.3f, 0.05f}, heading(90));
    }
  }
  redParts.Emit("Red Parts", red);
  whiteParts.Emit("White Parts", white);
  steelParts.Emit("Steel Parts", steel);
  yellowParts.Emit("Yellow Parts", yellow);
  orangeParts.Emit("Orange Parts", orange);
}

// Towers around the park, their windows lit here and there.
void Towers() {
  auto windows = Tiles(32, 64, [](int x, int y) {
    bool frame = x % 8 < 2 || y % 8 < 2;
    if (frame) return Color{0.55f, 0.6f, 0.68f, 1};
    bool lit = ((x / 8) * 7 + (y / 8) * 13) % 5 == 0;
    return lit ? Color{0.95f, 0.88f, 0.6f, 1} : Color{0.2f, 0.32f, 0.48f, 1};
  }, "Windows");
  std::mt19937 rng(42);
  auto range = [&rng](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  const Color tints[] = {{1, 1, 1, 1}, {0.95f, 0.9f, 0.85f, 1}, {0.85f, 0.92f, 1, 1}, {0.9f, 0.85f, 0.95f, 1}};
  for (int i = 0; i < 34; ++i) {
    float angle = -100.f + static_cast<float>(i) * 200.f / 34.f + range(-2, 2);  // a wide arc ahead of the camera
    float dist = range(170, 300);
    float w = range(18, 34), d = range(18, 34), h = range(30, 110);
    float a = (kParkHeading + angle) * 3.14159265f / 180.f;
    Vector3 pos{kFocus.x + std::sin(a) * dist, kGround + h / 2, kFocus.z + std::cos(a) * dist};
    auto mat = Textured(windows, {w / 8, h / 8}, "Tower", tints[i % 4]);
    Place(PrimitiveType::Box, "Tower", mat, pos, {w, h, d}, range(0, 90));
  }
}

void ParkedVehicles() {
  const Color paints[] = {{0.85f, 0.1f, 0.1f, 1}, {0.1f, 0.35f, 0.85f, 1}, {0.95f, 0.8f, 0.1f, 1}, {0.1f, 0.65f, 0.3f, 1},
                          {0.92f, 0.92f, 0.94f, 1}, {0.55f, 0.2f, 0.65f, 1}, {0.1f, 0.1f, 0.12f, 1}, {0.95f, 0.45f, 0.1f, 1}};
  int n = 0;
  for (float side : {kRampSide - 22.f, 20.f})
    for (int i = 0; i < 7; ++i) {
      GameObject* car = kel::CreateLowPolyVehicle("Parked Car", paints[n++ % 8]);
      car->transform().SetPosition(ParkPoint(-40.f + static_cast<float>(i) * 7.f, side));
      car->transform().SetEulerAngles({0, kParkHeading + (side > 0 ? -90.f : 90.f), 0});  // facing the run-up
    }
  // One car up on the ramp's lip, ready to go.
  GameObject* hero = kel::CreateLowPolyVehicle("Hero Car", {0.95f, 0.12f, 0.1f, 1});
  hero->transform().SetPosition(ParkPoint(-34, kRampSide, 0));
  hero->transform().SetEulerAngles({0, kParkHeading, 0});
}

void Trees() {
  MeshBatch trunks, crowns, lightCrowns;
  std::mt19937 rng(3);
  auto range = [&rng](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); };
  for (int i = 0; i < 36; ++i) {
    float along = range(-90, 130), side = (i % 2 ? 1.f : -1.f) * range(80, 140);
    float s = range(0.8f, 1.5f);
    trunks.Add(PrimitiveType::Cylinder, ParkPoint(along, side, 2.f * s), {0.7f * s, 4 * s, 0.7f * s});
    (i % 3 ? crowns : lightCrowns).Add(PrimitiveType::Sphere, ParkPoint(along, side, 5.5f * s), {5 * s, 5 * s, 5 * s});
  }
  trunks.Emit("Trunks", Paint({0.42f, 0.28f, 0.16f, 1}, "Bark"));
  crowns.Emit("Crowns", Paint({0.18f, 0.5f, 0.2f, 1}, "Leaves"));
  lightCrowns.Emit("Crowns", Paint({0.3f, 0.6f, 0.22f, 1}, "Leaves"));
}

void Camera() {
  GameObject* cam = GameObject::Create("MenuCamera");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition({-20.f, 880.f, 395.f});
  cam->transform().SetEulerAngles({12.f, -170.f, 0});
  auto* camera = cam->AddComponent<kel::Camera>();
  camera->fieldOfView = 55.f;
  camera->farClipPlane = 900.f;
  camera->nearClipPlane = 0.5f;
  cam->AddComponent<kel::AudioListener>();
}

}  // namespace

void BuildMenuScenery() {
  Sky();
  Ground();
  Ramps();
  Towers();
  ParkedVehicles();
  Trees();
  Camera();
}

}  // namespace kelvora
