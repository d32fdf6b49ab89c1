// The level scenes' dressing: themes, ramp paint, flags, police patrol, music, moving props,
// clouds and the stunt run's camera pieces; and the recording scene.
#include "game/scenes/level_dressing.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/app/application.h"
#include "engine/audio/audio.h"
#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/gameplay/camera_anchors.h"
#include "game/gameplay/r_player.h"
#include "game/result/level_complete.h"
#include "game/scenes/level_common.h"
#include "game/scenes/mesh_batch.h"

namespace kelvora {
namespace {

using kel::Color;
using kel::PrimitiveType;
using kel::Vector3;

// ---------------------------------------------------------------------------------------------
// Pictures and shapes

std::shared_ptr<kel::Texture> Picture(int w, int h, std::string name, const std::function<Color(int, int)>& at) {
  std::vector<std::uint8_t> rgba;
  rgba.reserve(static_cast<std::size_t>(w * h * 4));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Color c = at(x, y);
      for (float v : {c.r, c.g, c.b, c.a}) rgba.push_back(static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f));
    }
  return std::make_shared<kel::Texture>(w, h, std::move(rgba), std::move(name));
}

// A fixed speckle in 0 … 1 per texel.
float Speckle(int x, int y) { return static_cast<float>((x * 37 + y * 91 + (x * y) % 13) % 17) / 16.f; }

std::shared_ptr<kel::Texture> GroundPicture(Color base, float grain, std::string name) {
  return Picture(64, 64, std::move(name), [=](int x, int y) {
    const float n = (Speckle(x, y) - 0.5f) * grain;
    return Color{base.r + n, base.g + n, base.b + n * 0.8f, 1};
  });
}

// Chevrons of two colours, pointing along +v: a ramp paint.
std::shared_ptr<kel::Texture> Chevrons(Color a, Color b, std::string name) {
  return Picture(64, 64, std::move(name), [=](int x, int y) {
    const int v = (y + std::abs(x - 32)) % 32;
    return v < 16 ? a : b;
  });
}

// Arrows pointing up on a dark board, lit like a sign: scrolled, they run up the board.
std::shared_ptr<kel::Texture> ArrowBoard() {
  return Picture(32, 32, "Arrow Board", [](int x, int y) {
    const int dx = std::abs(x - 16);
    const bool arrow = (y % 16) >= dx / 2 + 2 && (y % 16) < dx / 2 + 8 && dx < 12;
    return arrow ? Color{1.f, 0.78f, 0.1f, 1} : Color{0.06f, 0.06f, 0.08f, 1};
  });
}

// A poster: bands of colour with a big chequered flag and a stripe, in three colourways.
std::shared_ptr<kel::Texture> Poster(Color back, Color band, Color accent, std::string name) {
  return Picture(64, 32, std::move(name), [=](int x, int y) {
    if (y < 4 || y >= 28) return band;
    if (x >= 6 && x < 26 && y >= 8 && y < 24) return ((x - 6) / 4 + (y - 8) / 4) % 2 == 0 ? Color{0.05f, 0.05f, 0.05f, 1} : Color::White();
    if (x >= 32 && x < 60 && y >= 12 && y < 20) return accent;
    return back;
  });
}

// A cone of radius 0.5 and height 1 standing on the origin, its side flat-shaded per face.
std::shared_ptr<kel::Mesh> Cone(int segments) {
  auto m = std::make_shared<kel::Mesh>();
  m->name = "Cone";
  auto tri = [&m](Vector3 a, Vector3 b, Vector3 c, Vector3 outward) {
    Vector3 n = Vector3::Cross(b - a, c - a);
    if (Vector3::Dot(n, outward) < 0) {
      std::swap(b, c);
      n = -n;
    }
    n = n.Normalized();
    const auto base = static_cast<std::uint32_t>(m->vertices.size());
    for (const Vector3& v : {a, b, c}) {
      m->vertices.push_back(v);
      m->normals.push_back(n);
      m->uv.push_back({v.x + 0.5f, v.y});
    }
    m->triangles.insert(m->triangles.end(), {base, base + 1, base + 2});
  };
  const Vector3 apex{0, 1, 0};
  for (int i = 0; i < segments; ++i) {
    const float a0 = 6.2831853f * static_cast<float>(i) / static_cast<float>(segments);
    const float a1 = 6.2831853f * static_cast<float>(i + 1) / static_cast<float>(segments);
    const Vector3 p0{0.5f * std::cos(a0), 0, 0.5f * std::sin(a0)}, p1{0.5f * std::cos(a1), 0, 0.5f * std::sin(a1)};
    tri(apex, p0, p1, (p0 + p1) * 0.5f + Vector3{0, 0.25f, 0});
    tri({0, 0, 0}, p1, p0, {0, -1, 0});
  }
  m->MarkChanged();
  return m;
}

struct Shapes {
  std::shared_ptr<kel::Mesh> cone = Cone(10);
  std::shared_ptr<const kel::Mesh> sphere = kel::Mesh::MakeSphere(10, 7);
  std::shared_ptr<const kel::Mesh> cylinder = kel::Mesh::MakeCylinder(10);
  std::shared_ptr<const kel::AudioClip> music;
  bool musicLoaded = false;
};

Shapes& Made() { return kel::ContextState<Shapes>(); }

// Pieces of one object, merged per material and emitted as children of one root.
class Props {
 public:
  void Add(const std::shared_ptr<kel::Material>& m, const kel::Mesh& mesh, Vector3 at, Vector3 scale, Vector3 euler = {}) {
    Batch(m).Add(mesh, at, scale, euler);
  }
  void Add(const std::shared_ptr<kel::Material>& m, PrimitiveType type, Vector3 at, Vector3 scale, Vector3 euler = {}) {
    Batch(m).Add(type, at, scale, euler);
  }
  void Quad(const std::shared_ptr<kel::Material>& m, Vector3 center, Vector3 halfRight, Vector3 halfUp) {
    Batch(m).AddQuad(center, halfRight, halfUp);
  }
  kel::GameObject* Emit(const std::string& name, kel::Transform* parent, bool castShadows = true) {
    kel::GameObject* root = kel::GameObject::Create(name);
    if (parent) root->transform().SetParent(parent, false);
    for (auto& [material, batch] : batches_) batch.second.Emit(material->name, batch.first, &root->transform(), castShadows);
    batches_.clear();
    return root;
  }

 private:
  MeshBatch& Batch(const std::shared_ptr<kel::Material>& m) {
    auto& slot = batches_[m.get()];
    slot.first = m;
    return slot.second;
  }
  std::map<const kel::Material*, std::pair<std::shared_ptr<kel::Material>, MeshBatch>> batches_;
};

std::shared_ptr<kel::Material> Glow(Color c, std::string name) {
  auto m = std::make_shared<kel::Material>(c, kel::Shader::Unlit);
  m->name = std::move(name);
  return m;
}

std::shared_ptr<kel::Material> Sky(Color zenith, Color horizon, Color ground) {
  auto m = std::make_shared<kel::Material>(zenith, kel::Shader::Skybox);
  m->horizonColor = horizon;
  m->groundColor = ground;
  return m;
}

kel::GameObject* Child(const std::string& name, kel::Transform& parent, Vector3 localPosition = {}) {
  kel::GameObject* go = kel::GameObject::Create(name);
  go->transform().SetParent(&parent, false);
  go->transform().SetLocalPosition(localPosition);
  return go;
}

float Hash(int i) { return std::fabs(std::sin(static_cast<float>(i) * 12.9898f + 4.1414f)); }

// ---------------------------------------------------------------------------------------------
// The four themes

// How a theme lights the scene and covers its ground while it is shown.
void Look(kel::GameObject& theme, Color sun, float intensity, std::shared_ptr<const kel::Texture> ground = nullptr) {
  auto* look = theme.AddComponent<ThemeLook>();
  look->sunColor = sun;
  look->sunIntensity = intensity;
  look->groundTexture = std::move(ground);
}

// A hot-air balloon swinging gently under its own weight.
void Balloon(kel::Transform& parent, Vector3 at, Color a, Color b, int seed) {
  kel::GameObject* root = Child("Balloon", parent, at);
  Props p;
  const auto envelopeA = Paint(a, "Balloon A"), envelopeB = Paint(b, "Balloon B");
  p.Add(envelopeA, *Made().sphere, {0, 6, 0}, {9, 10, 9});
  for (int k = 0; k < 4; ++k) p.Add(envelopeB, *Made().sphere, {0, 6, 0}, {9.1f, 10.1f, 2.2f}, {0, 45.f * static_cast<float>(k), 0});
  p.Add(envelopeA, *Made().cone, {0, 2.2f, 0}, {4.4f, -3.f, 4.4f});
  p.Add(Paint({0.45f, 0.3f, 0.18f, 1}, "Basket"), PrimitiveType::Box, {0, -1.2f, 0}, {1.6f, 1.2f, 1.6f});
  for (float sx : {-0.7f, 0.7f})
    for (float sz : {-0.7f, 0.7f}) p.Add(Paint({0.2f, 0.2f, 0.2f, 1}, "Rope"), PrimitiveType::Box, {sx, -0.1f, sz}, {0.05f, 1.4f, 0.05f});
  kel::GameObject* body = p.Emit("Envelope", &root->transform(), false);
  auto* swing = body->AddComponent<RotateObject>();
  swing->r_type = RotateObject::Typee::Pendulum;
  swing->axis = RotateObject::RotationAxis::Z;
  swing->pendulum_dist = 3.f + 2.f * Hash(seed);
  swing->pendumum_time = 3.f + Hash(seed + 7);
}

kel::GameObject* SummerTheme(const ThemeSite& site) {
  kel::GameObject* root = kel::GameObject::Create("Theme Summer");
  Props p;
  const auto soil = Paint({0.36f, 0.24f, 0.14f, 1}, "Soil");
  const Color petals[] = {{0.95f, 0.2f, 0.3f, 1}, {1.f, 0.85f, 0.2f, 1}, {0.7f, 0.3f, 0.9f, 1}, {1.f, 1.f, 1.f, 1}};
  std::shared_ptr<kel::Material> flower[4];
  for (int i = 0; i < 4; ++i) flower[i] = Paint(petals[i], "Flowers " + std::to_string(i));
  const auto pole = Paint({0.85f, 0.85f, 0.85f, 1}, "Umbrella Pole");
  const auto shadeA = Paint({0.95f, 0.35f, 0.2f, 1}, "Umbrella A"), shadeB = Paint({0.2f, 0.6f, 0.95f, 1}, "Umbrella B");
  for (std::size_t i = 0; i < site.groundSpots.size(); ++i) {
    const Vector3 s = site.groundSpots[i];
    if (i % 2 == 0) {  // a round flower bed
      p.Add(soil, *Made().cylinder, s + Vector3{0, 0.12f, 0}, {4.f, 0.24f, 4.f});
      for (int k = 0; k < 14; ++k) {
        const float a = static_cast<float>(k) * 2.4f, r = 0.4f + 1.4f * std::sqrt(static_cast<float>(k) / 14.f);
        p.Add(flower[(k + static_cast<int>(i)) % 4], *Made().sphere, s + Vector3{std::cos(a) * r, 0.4f, std::sin(a) * r}, {0.45f, 0.35f, 0.45f});
      }
    } else {  // a sun umbrella with its table
      p.Add(pole, *Made().cylinder, s + Vector3{0, 1.3f, 0}, {0.08f, 2.6f, 0.08f});
      p.Add(i % 4 == 1 ? shadeA : shadeB, *Made().cone, s + Vector3{0, 2.3f, 0}, {3.2f, 0.7f, 3.2f});
      p.Add(pole, *Made().cylinder, s + Vector3{0, 0.7f, 0}, {1.1f, 0.06f, 1.1f});
    }
  }
  p.Emit("Garden", &root->transform());
  const Color envelopes[][2] = {{{0.95f, 0.25f, 0.2f, 1}, {1.f, 0.85f, 0.2f, 1}},
                                {{0.2f, 0.5f, 0.95f, 1}, {1.f, 1.f, 1.f, 1}},
                                {{0.3f, 0.8f, 0.35f, 1}, {0.95f, 0.5f, 0.1f, 1}}};
  for (int b = 0; b < 3; ++b) {
    const float a = 1.1f + static_cast<float>(b) * 2.1f;
    Balloon(root->transform(), site.skyCentre + Vector3{std::cos(a) * site.skyRadius * 0.45f, 38.f + 10.f * static_cast<float>(b), std::sin(a) * site.skyRadius * 0.6f},
            envelopes[b][0], envelopes[b][1], b);
  }
  Look(*root, {1.f, 0.96f, 0.88f, 1}, 1.f);
  return root;
}

kel::GameObject* DesertTheme(const ThemeSite& site) {
  kel::GameObject* root = kel::GameObject::Create("Theme Desert");
  Props p;
  const auto cactus = Paint({0.28f, 0.5f, 0.24f, 1}, "Cactus");
  const auto rock = Paint({0.62f, 0.36f, 0.22f, 1}, "Rock");
  const auto mesa = Paint({0.7f, 0.4f, 0.26f, 1}, "Mesa");
  const auto bones = Paint({0.9f, 0.86f, 0.76f, 1}, "Dry Wood");
  for (std::size_t i = 0; i < site.groundSpots.size(); ++i) {
    const Vector3 s = site.groundSpots[i];
    const float h = 2.4f + 1.6f * Hash(static_cast<int>(i));
    if (i % 3 != 2) {  // a saguaro with two arms
      p.Add(cactus, PrimitiveType::Capsule, s + Vector3{0, h * 0.5f, 0}, {0.7f, h * 0.5f, 0.7f});
      p.Add(cactus, PrimitiveType::Capsule, s + Vector3{0.75f, h * 0.55f, 0}, {0.45f, 0.35f, 0.45f}, {0, 0, 90});
      p.Add(cactus, PrimitiveType::Capsule, s + Vector3{1.05f, h * 0.7f, 0}, {0.45f, 0.4f, 0.45f});
      p.Add(cactus, PrimitiveType::Capsule, s + Vector3{-0.65f, h * 0.4f, 0}, {0.4f, 0.3f, 0.4f}, {0, 0, 90});
      p.Add(cactus, PrimitiveType::Capsule, s + Vector3{-0.9f, h * 0.52f, 0}, {0.4f, 0.32f, 0.4f});
    } else {  // a heap of red rocks and a dead bush
      for (int k = 0; k < 3; ++k)
        p.Add(rock, *Made().sphere, s + Vector3{static_cast<float>(k) * 1.1f - 1.f, 0.4f, Hash(k + static_cast<int>(i)) - 0.5f},
              {1.6f - 0.3f * static_cast<float>(k), 1.f, 1.3f}, {0, 30.f * static_cast<float>(k), 0});
      p.Add(bones, PrimitiveType::Box, s + Vector3{1.8f, 0.5f, 0.6f}, {0.08f, 1.f, 0.08f}, {0, 0, 25});
      p.Add(bones, PrimitiveType::Box, s + Vector3{2.1f, 0.5f, 0.6f}, {0.08f, 0.9f, 0.08f}, {0, 0, -30});
    }
  }
  // Table mountains on the horizon.
  for (int k = 0; k < 9; ++k) {
    const float a = static_cast<float>(k) * 0.698f + 0.3f;
    const float r = site.skyRadius * (1.15f + 0.2f * Hash(k));
    const Vector3 at = site.skyCentre + Vector3{std::cos(a) * r, 0, std::sin(a) * r};
    const float h = 18.f + 22.f * Hash(k + 3), w = 40.f + 30.f * Hash(k + 5);
    p.Add(mesa, PrimitiveType::Box, at + Vector3{0, h * 0.5f, 0}, {w, h, w * 0.7f}, {0, a * 57.3f, 0});
    p.Add(rock, PrimitiveType::Box, at + Vector3{0, h + 1.5f, 0}, {w * 0.8f, 3.f, w * 0.55f}, {0, a * 57.3f, 0});
  }
  p.Emit("Desert", &root->transform());
  Look(*root, {1.f, 0.72f, 0.45f, 1}, 0.95f, GroundPicture({0.84f, 0.7f, 0.46f, 1}, 0.12f, "Sand"));
  return root;
}

kel::GameObject* SnowTheme(const ThemeSite& site) {
  kel::GameObject* root = kel::GameObject::Create("Theme Snow");
  Props p;
  const auto pine = Paint({0.1f, 0.32f, 0.2f, 1}, "Pine");
  const auto snow = Paint({0.96f, 0.97f, 1.f, 1}, "Snow");
  const auto bark = Paint({0.35f, 0.24f, 0.16f, 1}, "Bark");
  const auto carrot = Paint({0.98f, 0.5f, 0.1f, 1}, "Carrot");
  const auto coal = Paint({0.05f, 0.05f, 0.06f, 1}, "Coal");
  const auto scarf = Paint({0.85f, 0.1f, 0.15f, 1}, "Scarf");
  for (std::size_t i = 0; i < site.groundSpots.size(); ++i) {
    const Vector3 s = site.groundSpots[i];
    if (i % 3 != 1) {  // a snowy pine
      const float h = 1.f + 0.4f * Hash(static_cast<int>(i));
      p.Add(bark, *Made().cylinder, s + Vector3{0, 0.8f * h, 0}, {0.4f, 1.6f * h, 0.4f});
      for (int k = 0; k < 3; ++k) {
        const float y = (1.2f + 1.5f * static_cast<float>(k)) * h, w = (3.6f - 0.9f * static_cast<float>(k)) * h;
        p.Add(pine, *Made().cone, s + Vector3{0, y, 0}, {w, 2.4f * h, w});
        p.Add(snow, *Made().cone, s + Vector3{0, y + 1.35f * h, 0}, {w * 0.45f, 1.1f * h, w * 0.45f});
      }
      p.Add(snow, *Made().sphere, s + Vector3{0, 0.1f, 0}, {3.4f * h, 0.4f, 3.4f * h});
    } else {  // a snowman
      p.Add(snow, *Made().sphere, s + Vector3{0, 0.7f, 0}, {1.5f, 1.4f, 1.5f});
      p.Add(snow, *Made().sphere, s + Vector3{0, 1.7f, 0}, {1.05f, 1.f, 1.05f});
      p.Add(snow, *Made().sphere, s + Vector3{0, 2.45f, 0}, {0.72f, 0.7f, 0.72f});
      p.Add(scarf, *Made().cylinder, s + Vector3{0, 2.12f, 0}, {0.8f, 0.14f, 0.8f});
      p.Add(carrot, *Made().cone, s + Vector3{0, 2.45f, -0.3f}, {0.12f, 0.45f, 0.12f}, {-90, 0, 0});
      for (float ex : {-0.14f, 0.14f}) p.Add(coal, *Made().sphere, s + Vector3{ex, 2.58f, -0.31f}, {0.08f, 0.08f, 0.08f});
      p.Add(coal, *Made().cylinder, s + Vector3{0, 2.95f, 0}, {0.5f, 0.4f, 0.5f});
      p.Add(coal, *Made().cylinder, s + Vector3{0, 2.77f, 0}, {0.8f, 0.05f, 0.8f});
    }
  }
  // Snowy hills on the horizon.
  for (int k = 0; k < 10; ++k) {
    const float a = static_cast<float>(k) * 0.628f;
    const float r = site.skyRadius * (1.2f + 0.2f * Hash(k));
    p.Add(snow, *Made().sphere, site.skyCentre + Vector3{std::cos(a) * r, -6.f, std::sin(a) * r}, {90.f, 40.f + 30.f * Hash(k + 2), 70.f});
  }
  p.Emit("Winter", &root->transform());
  Look(*root, {0.92f, 0.95f, 1.f, 1}, 0.85f, GroundPicture({0.9f, 0.93f, 0.97f, 1}, 0.08f, "Snow Ground"));
  return root;
}

kel::GameObject* NightTheme(const ThemeSite& site) {
  kel::GameObject* root = kel::GameObject::Create("Theme Night");
  Props p, sky;
  const auto post = Paint({0.15f, 0.15f, 0.17f, 1}, "Lantern Post");
  const auto warm = Glow({1.f, 0.8f, 0.35f, 1}, "Lantern");
  const Color neon[] = {{1.f, 0.2f, 0.7f, 1}, {0.2f, 0.9f, 1.f, 1}, {0.5f, 1.f, 0.3f, 1}};
  for (std::size_t i = 0; i < site.groundSpots.size(); ++i) {
    const Vector3 s = site.groundSpots[i];
    if (i % 2 == 0) {  // a lantern post
      p.Add(post, *Made().cylinder, s + Vector3{0, 1.6f, 0}, {0.14f, 3.2f, 0.14f});
      p.Add(warm, *Made().sphere, s + Vector3{0, 3.4f, 0}, {0.7f, 0.7f, 0.7f});
      p.Add(post, *Made().cone, s + Vector3{0, 3.65f, 0}, {0.8f, 0.35f, 0.8f});
    } else {  // a neon ring on a stand
      const auto ring = Glow(neon[i % 3], "Neon " + std::to_string(i % 3));
      p.Add(post, PrimitiveType::Box, s + Vector3{0, 1.f, 0}, {0.2f, 2.f, 0.2f});
      for (int k = 0; k < 12; ++k) {
        const float a = static_cast<float>(k) * 0.5236f;
        p.Add(ring, PrimitiveType::Box, s + Vector3{std::cos(a) * 1.2f, 3.3f + std::sin(a) * 1.2f, 0}, {0.64f, 0.16f, 0.16f},
              {0, 0, a * 57.2958f + 90.f});
      }
    }
  }
  p.Emit("Lights", &root->transform(), false);
  // The moon and the stars, unlit, far up.
  sky.Add(Glow({0.95f, 0.95f, 0.85f, 1}, "Moon"), *Made().sphere, site.skyCentre + Vector3{-site.skyRadius * 0.5f, 120.f, site.skyRadius * 0.9f}, {22, 22, 22});
  const auto star = Glow({0.9f, 0.92f, 1.f, 1}, "Star");
  for (int k = 0; k < 160; ++k) {
    const float a = Hash(k) * 6.2831853f, r = site.skyRadius * (0.2f + 1.1f * Hash(k + 101));
    sky.Add(star, PrimitiveType::Box, site.skyCentre + Vector3{std::cos(a) * r, 90.f + 70.f * Hash(k + 57), std::sin(a) * r},
            Vector3::One() * (0.5f + 0.8f * Hash(k + 13)), {45.f * Hash(k), 45.f, 0});
  }
  sky.Emit("Night Sky", &root->transform(), false);
  Look(*root, {0.55f, 0.62f, 0.95f, 1}, 0.4f, GroundPicture({0.2f, 0.32f, 0.22f, 1}, 0.1f, "Night Grass"));
  root->GetComponent<ThemeLook>()->litMaterials = {"Window"};  // the buildings' windows glow
  return root;
}

// ---------------------------------------------------------------------------------------------
// Clouds, props and the police

void Clouds(const ThemeSite& site) {
  kel::GameObject* root = kel::GameObject::Create("Clouds");
  const auto white = Paint({1.f, 1.f, 1.f, 1}, "Cloud");
  for (int c = 0; c < 12; ++c) {
    const float a = static_cast<float>(c) * 0.5236f + Hash(c);
    const float r = site.skyRadius * (0.3f + 0.7f * Hash(c + 20));
    kel::GameObject* cloud = Child("Cloud", root->transform(), site.skyCentre + Vector3{std::cos(a) * r, 70.f + 25.f * Hash(c + 40), std::sin(a) * r});
    cloud->transform().SetEulerAngles({0, 200.f, 0});  // all drift the same way: with the wind
    Props p;
    const int puffs = 4 + c % 3;
    for (int k = 0; k < puffs; ++k) {
      const float s = 9.f + 7.f * Hash(c * 7 + k);
      p.Add(white, *Made().sphere, {static_cast<float>(k) * 7.f - static_cast<float>(puffs) * 3.5f, (Hash(k + c) - 0.5f) * 3.f, (Hash(k * 3 + c) - 0.5f) * 8.f},
            {s * 1.4f, s * 0.7f, s});
    }
    p.Emit("Puffs", &cloud->transform(), false);
    auto* move = cloud->AddComponent<CloudMove>();
    move->Speed = 2.f + 2.5f * Hash(c + 60);
    move->wrapDistance = site.skyRadius * 1.2f;
  }
}

// A wind turbine whose rotor turns a fixed step each frame.
void WindTurbine(Vector3 at, float yawDeg, float step) {
  kel::GameObject* root = kel::GameObject::Create("Wind Turbine");
  root->transform().SetPosition(at);
  root->transform().SetEulerAngles({0, yawDeg, 0});
  const auto white = Paint({0.92f, 0.93f, 0.95f, 1}, "Turbine");
  Props tower;
  tower.Add(white, *Made().cylinder, {0, 16, 0}, {1.4f, 32, 1.4f});
  tower.Add(white, PrimitiveType::Box, {0, 32.5f, 0.6f}, {1.6f, 1.8f, 4.2f});
  tower.Emit("Tower", &root->transform());
  kel::GameObject* rotor = Child("Rotor", root->transform(), {0, 32.5f, -1.8f});
  Props blades;
  blades.Add(white, *Made().sphere, {}, {1.4f, 1.4f, 1.4f});
  for (int k = 0; k < 3; ++k) {
    const float a = static_cast<float>(k) * 120.f;
    const float r = a * kel::mathf::kDeg2Rad;
    blades.Add(white, PrimitiveType::Box, {std::sin(r) * 7.f, std::cos(r) * 7.f, 0}, {0.9f, 13.f, 0.2f}, {0, 0, -a});
  }
  blades.Add(Paint({0.9f, 0.2f, 0.15f, 1}, "Blade Tip"), *Made().sphere, {0, 13.2f, 0}, {0.6f, 1.4f, 0.3f});
  blades.Emit("Blades", &rotor->transform(), false);  // moving: kept out of the cached shadow map
  auto* spin = rotor->AddComponent<RotateObject>();
  spin->r_type = RotateObject::Typee::Rotation;
  spin->axis = RotateObject::RotationAxis::Z;
  spin->speed = step;
}

// A welcome arch over the road with a sign swinging from it and two scrolling arrow boards.
void WelcomeArch(Vector3 at, float yawDeg, float halfWidth) {
  kel::GameObject* root = kel::GameObject::Create("Welcome Arch");
  root->transform().SetPosition(at);
  root->transform().SetEulerAngles({0, yawDeg, 0});
  const auto red = Paint({0.85f, 0.15f, 0.12f, 1}, "Arch");
  const auto steel = Paint({0.35f, 0.36f, 0.4f, 1}, "Chain");
  Props frame;
  for (float side : {-1.f, 1.f}) {
    frame.Add(red, PrimitiveType::Box, {side * halfWidth, 4.f, 0}, {0.8f, 8.f, 0.8f});
    kel::GameObject* post = Child("Arch Post", root->transform(), {side * halfWidth, 4.f, 0});
    post->AddComponent<kel::BoxCollider>()->size = {0.8f, 8.f, 0.8f};
  }
  frame.Add(red, PrimitiveType::Box, {0, 8.3f, 0}, {halfWidth * 2.f + 1.2f, 0.8f, 0.8f});
  frame.Emit("Frame", &root->transform());
  // The sign hangs from a pivot under the beam and swings to and fro.
  kel::GameObject* pivot = Child("Sign Pivot", root->transform(), {0, 7.9f, 0});
  Props sign;
  for (float side : {-1.5f, 1.5f}) sign.Add(steel, PrimitiveType::Box, {side, -0.6f, 0}, {0.06f, 1.2f, 0.06f});
  sign.Add(Paint({0.98f, 0.82f, 0.12f, 1}, "Sign"), PrimitiveType::Box, {0, -1.9f, 0}, {4.4f, 1.4f, 0.15f});
  auto poster = std::make_shared<kel::Material>();
  poster->name = "Sign Face";
  poster->mainTexture = Poster({0.98f, 0.82f, 0.12f, 1}, {0.1f, 0.1f, 0.1f, 1}, {0.85f, 0.15f, 0.12f, 1}, "Sign Face");
  for (float face : {-1.f, 1.f}) sign.Quad(poster, {0, -1.9f, face * 0.08f}, {face * -2.1f, 0, 0}, {0, 0.6f, 0});
  sign.Emit("Sign", &pivot->transform(), false);
  auto* swing = pivot->AddComponent<RotateObject>();
  swing->r_type = RotateObject::Typee::Pendulum;
  swing->axis = RotateObject::RotationAxis::X;
  swing->pendulum_dist = 10.f;
  swing->pendumum_time = 1.4f;
  // Arrow boards on the posts, their arrows running up.
  for (float side : {-1.f, 1.f}) {
    auto arrows = std::make_shared<kel::Material>(Color::White(), kel::Shader::Unlit);
    arrows->name = "Arrows";
    arrows->mainTexture = ArrowBoard();
    arrows->mainTextureScale = {1.f, 3.f};
    Props board;
    board.Quad(arrows, {0, 0, -0.45f}, {-0.55f, 0, 0}, {0, 1.8f, 0});
    kel::GameObject* b = board.Emit("Arrow Board", &root->transform(), false);
    b->transform().SetLocalPosition({side * halfWidth, 3.4f, 0});
    auto* scroll = b->GetComponentInChildren<kel::MeshRenderer>()->gameObject().AddComponent<UVMapping>();
    scroll->speedOfMapping = -1.2f;
  }
}

// A trackside TV camera on a tripod whose head follows the driven vehicle.
template <class Lookout>
void TracksideCamera(const std::string& name, Vector3 at) {
  kel::GameObject* root = kel::GameObject::Create(name);
  root->transform().SetPosition(at);
  const auto black = Paint({0.1f, 0.1f, 0.12f, 1}, "Tripod");
  Props legs;
  for (int k = 0; k < 3; ++k) {
    const float a = static_cast<float>(k) * 120.f;
    legs.Add(black, PrimitiveType::Box, {std::sin(a * kel::mathf::kDeg2Rad) * 0.35f, 0.75f, std::cos(a * kel::mathf::kDeg2Rad) * 0.35f}, {0.06f, 1.6f, 0.06f},
             {0, a, 18});
  }
  legs.Emit("Tripod", &root->transform());
  kel::GameObject* head = Child("Head", root->transform(), {0, 1.75f, 0});
  Props body;
  body.Add(Paint({0.85f, 0.85f, 0.88f, 1}, "Camera Body"), PrimitiveType::Box, {0, 0, -0.1f}, {0.4f, 0.45f, 0.8f});
  body.Add(black, *Made().cylinder, {0, 0, 0.45f}, {0.26f, 0.4f, 0.26f}, {90, 0, 0});
  body.Add(Glow({0.9f, 0.1f, 0.1f, 1}, "Tally Light"), PrimitiveType::Box, {0, 0.26f, 0.2f}, {0.08f, 0.06f, 0.08f});
  body.Emit("Camera", &head->transform(), false);
  head->AddComponent<Lookout>();
}

kel::GameObject* PoliceCar(const std::string& name, const std::vector<Vector3>& loop, int startPoint) {
  kel::GameObject* car = kel::GameObject::Create(name);
  const Vector3 start = loop[static_cast<std::size_t>(startPoint)];
  const Vector3 toward = loop[static_cast<std::size_t>((startPoint + 1) % static_cast<int>(loop.size()))] - start;
  car->transform().SetPositionAndRotation(start, kel::Quaternion::Euler(0, std::atan2(toward.x, toward.z) * kel::mathf::kRad2Deg, 0));
  const auto white = Paint({0.94f, 0.94f, 0.96f, 1}, "Police White");
  const auto black = Paint({0.06f, 0.07f, 0.1f, 1}, "Police Black");
  const auto glass = Paint({0.12f, 0.18f, 0.26f, 1}, "Police Glass");
  const auto tyre = Paint({0.08f, 0.08f, 0.08f, 1}, "Police Tyre");
  Props p;
  p.Add(black, PrimitiveType::Box, {0, 0.55f, 0}, {1.84f, 0.5f, 4.5f});
  p.Add(white, PrimitiveType::Box, {0, 0.95f, 0.1f}, {1.8f, 0.36f, 4.3f});
  p.Add(white, PrimitiveType::Box, {0, 1.35f, -0.25f}, {1.6f, 0.5f, 2.2f});
  p.Add(glass, PrimitiveType::Box, {0, 1.35f, -0.25f}, {1.64f, 0.38f, 2.05f});
  p.Add(black, PrimitiveType::Box, {0, 1.63f, -0.25f}, {1.1f, 0.08f, 0.35f});
  for (float sx : {-0.9f, 0.9f})
    for (float sz : {-1.4f, 1.45f}) p.Add(tyre, *Made().cylinder, {sx, 0.36f, sz}, {0.72f, 0.26f, 0.72f}, {0, 0, 90});
  p.Add(Glow({1.f, 0.97f, 0.8f, 1}, "Police Headlight"), PrimitiveType::Box, {0, 0.85f, 2.26f}, {1.5f, 0.16f, 0.04f});
  p.Emit("Body", &car->transform());
  auto* route = car->AddComponent<PatrolRoute>();
  route->points = loop;
  route->next = (startPoint + 1) % static_cast<int>(loop.size());
  for (int side = 0; side < 2; ++side) {
    Props bar;
    bar.Add(Glow(side == 0 ? Color{1.f, 0.1f, 0.1f, 1} : Color{0.15f, 0.35f, 1.f, 1}, side == 0 ? "Siren Red" : "Siren Blue"), PrimitiveType::Box,
            {side == 0 ? -0.3f : 0.3f, 1.75f, -0.25f}, {0.5f, 0.16f, 0.3f});
    (side == 0 ? route->redLight : route->blueLight) = bar.Emit(side == 0 ? "Red Light" : "Blue Light", &car->transform(), false);
  }
  auto* body = car->AddComponent<kel::Rigidbody>();
  body->isKinematic = true;
  auto* box = car->AddComponent<kel::BoxCollider>();
  box->center = {0, 0.9f, 0};
  box->size = {1.84f, 1.4f, 4.5f};
  car->SetActive(false);  // until the player drives off
  return car;
}

// A stadium-shaped loop along a straight road: up one lane, a U-turn, down the other.
std::vector<Vector3> LaneLoop(Vector3 from, Vector3 to, float laneOffset) {
  Vector3 d = to - from;
  d.y = 0;
  const Vector3 dir = d.Normalized(), side{dir.z, 0, -dir.x};
  std::vector<Vector3> points;
  const int turn = 6;
  for (int k = 0; k <= turn; ++k) {  // the far U-turn
    const float a = 3.14159265f * static_cast<float>(k) / static_cast<float>(turn);
    points.push_back(to + side * (laneOffset * std::cos(a)) + dir * (laneOffset * std::sin(a)));
  }
  for (int k = 0; k <= turn; ++k) {  // the near one
    const float a = 3.14159265f * static_cast<float>(k) / static_cast<float>(turn);
    points.push_back(from - side * (laneOffset * std::cos(a)) - dir * (laneOffset * std::sin(a)));
  }
  return points;
}

// A closed loop through `corners`, each corner rounded.
std::vector<Vector3> RoundedLoop(const std::vector<Vector3>& corners, float radius) {
  std::vector<Vector3> points;
  const std::size_t n = corners.size();
  for (std::size_t i = 0; i < n; ++i) {
    const Vector3 prev = corners[(i + n - 1) % n], c = corners[i], next = corners[(i + 1) % n];
    points.push_back(c + (prev - c).Normalized() * radius);
    points.push_back(c + ((prev - c).Normalized() + (next - c).Normalized()) * (radius * 0.3f));
    points.push_back(c + (next - c).Normalized() * radius);
  }
  return points;
}

// Flags on poles, fluttering; one colourway per set.
kel::GameObject* FlagSet(const std::string& name, const std::vector<Vector3>& spots, Color a, Color b) {
  kel::GameObject* root = kel::GameObject::Create(name);
  const auto pole = Paint({0.8f, 0.8f, 0.82f, 1}, "Flag Pole");
  const auto clothA = Paint(a, name + " A"), clothB = Paint(b, name + " B");
  Props poles;
  for (std::size_t i = 0; i < spots.size(); ++i) {
    poles.Add(pole, *Made().cylinder, spots[i] + Vector3{0, 3.5f, 0}, {0.1f, 7.f, 0.1f});
    kel::GameObject* hinge = Child("Flag", root->transform(), spots[i] + Vector3{0, 6.3f, 0});
    hinge->transform().SetEulerAngles({0, 200.f, 0});
    Props cloth;
    cloth.Add(i % 2 == 0 ? clothA : clothB, PrimitiveType::Box, {0.85f, 0, 0}, {1.6f, 1.f, 0.04f});
    cloth.Add(i % 2 == 0 ? clothB : clothA, PrimitiveType::Box, {0.85f, 0, 0}, {1.62f, 0.3f, 0.05f});
    cloth.Emit("Cloth", &hinge->transform(), false);
    auto* flutter = hinge->AddComponent<RotateObject>();
    flutter->r_type = RotateObject::Typee::Pendulum;
    flutter->axis = RotateObject::RotationAxis::Y;
    flutter->pendulum_dist = 12.f;
    flutter->pendumum_time = 0.6f + 0.3f * Hash(static_cast<int>(i));
  }
  poles.Emit("Poles", &root->transform());
  root->SetActive(false);
  return root;
}

// A billboard whose poster, and the giant piece standing beside it, are chosen at random.
void Billboard(Vector3 at, float yawDeg) {
  kel::GameObject* root = kel::GameObject::Create("Billboard");
  root->transform().SetPosition(at);
  root->transform().SetEulerAngles({0, yawDeg, 0});
  const auto steel = Paint({0.3f, 0.3f, 0.33f, 1}, "Billboard Steel");
  auto poster = std::make_shared<kel::Material>(Color::White(), kel::Shader::Unlit);
  poster->name = "Poster";
  Props frame;
  for (float side : {-4.f, 4.f}) frame.Add(steel, PrimitiveType::Box, {side, 3.f, 0.2f}, {0.3f, 6.f, 0.3f});
  frame.Add(steel, PrimitiveType::Box, {0, 6.5f, 0.1f}, {12.4f, 4.4f, 0.2f});
  frame.Quad(poster, {0, 6.5f, -0.02f}, {-6.f, 0, 0}, {0, 2.f, 0});
  frame.Emit("Board", &root->transform());
  for (float side : {-4.f, 4.f}) Child("Billboard Post", root->transform(), {side, 3.f, 0.2f})->AddComponent<kel::BoxCollider>()->size = {0.3f, 6.f, 0.3f};
  auto* selector = root->AddComponent<RandomSelector>();
  selector->Mat = poster;
  selector->AllTextures = {Poster({0.1f, 0.35f, 0.8f, 1}, {1.f, 0.8f, 0.1f, 1}, {1.f, 1.f, 1.f, 1}, "Poster Blue"),
                           Poster({0.85f, 0.12f, 0.1f, 1}, {0.1f, 0.1f, 0.1f, 1}, {1.f, 0.85f, 0.2f, 1}, "Poster Red"),
                           Poster({0.15f, 0.6f, 0.25f, 1}, {1.f, 1.f, 1.f, 1}, {0.95f, 0.4f, 0.1f, 1}, "Poster Green")};
  // The giant pieces: a tyre stack, a traffic cone, a trophy.
  const auto rubber = Paint({0.08f, 0.08f, 0.09f, 1}, "Giant Tyre");
  const auto orange = Paint({1.f, 0.45f, 0.05f, 1}, "Giant Cone");
  const auto gold = Paint({0.95f, 0.75f, 0.2f, 1}, "Trophy");
  Props tyres, cone, trophy;
  for (int k = 0; k < 3; ++k) tyres.Add(rubber, *Made().cylinder, {8.5f, 0.4f + 0.8f * static_cast<float>(k), 0}, {2.4f, 0.78f, 2.4f});
  cone.Add(orange, *Made().cone, {8.5f, 0, 0}, {2.2f, 3.6f, 2.2f});
  cone.Add(Paint({0.95f, 0.95f, 0.95f, 1}, "Cone Band"), *Made().cylinder, {8.5f, 1.6f, 0}, {1.3f, 0.35f, 1.3f});
  trophy.Add(gold, *Made().cylinder, {8.5f, 0.3f, 0}, {1.4f, 0.6f, 1.4f});
  trophy.Add(gold, *Made().cylinder, {8.5f, 1.2f, 0}, {0.3f, 1.4f, 0.3f});
  trophy.Add(gold, *Made().sphere, {8.5f, 2.4f, 0}, {1.8f, 1.6f, 1.8f});
  for (Props* piece : {&tyres, &cone, &trophy}) {
    kel::GameObject* go = piece->Emit("Giant Piece", &root->transform());
    selector->pipes.push_back(go);
  }
}

// Cones beside a road, laid out one of three ways at each load.
void ConeRows(Vector3 at, float yawDeg) {
  kel::GameObject* root = kel::GameObject::Create("Cone Rows");
  root->SetActive(false);
  root->transform().SetPosition(at);
  root->transform().SetEulerAngles({0, yawDeg, 0});
  const auto orange = Paint({1.f, 0.42f, 0.05f, 1}, "Cone");
  const auto band = Paint({0.95f, 0.95f, 0.95f, 1}, "Cone Band");
  for (int layout = 0; layout < 3; ++layout) {
    Props p;
    for (int k = 0; k < 7; ++k) {
      const float t = static_cast<float>(k);
      const Vector3 c = layout == 0 ? Vector3{0, 0, t * 2.f} : layout == 1 ? Vector3{(k % 2) * 0.9f, 0, t * 1.6f} : Vector3{std::sin(t) * 1.2f, 0, t * 2.2f};
      p.Add(orange, *Made().cone, c, {0.45f, 0.75f, 0.45f});
      p.Add(band, *Made().cylinder, c + Vector3{0, 0.38f, 0}, {0.26f, 0.1f, 0.26f});
    }
    p.Emit("Layout " + std::to_string(layout), &root->transform());
  }
  root->AddComponent<Randomizer>();
  root->SetActive(true);
}

std::shared_ptr<const kel::AudioClip> StuntMusic() {
  Shapes& s = Made();
  if (!s.musicLoaded) {
    s.music = kel::AudioClip::LoadWav(kel::Application::AssetsPath() / "sounds" / "stunt_theme.wav");
    s.musicLoaded = true;
  }
  return s.music;
}

void Music() {
  kel::GameObject* go = kel::GameObject::Create("BGMusic");
  auto* player = go->AddComponent<RPlayer>();
  player->music = StuntMusic();
  player->musicvolume = 0.22f;
  if (auto* page = kel::GameObject::FindObjectOfType<LevelComplete>(true)) page->bgmusic = go;
}

// The camera pieces every level vehicle carries, and the scene's camera anchor.
void CameraPieces() {
  kel::GameObject::Create("CamAnchor")->AddComponent<stopChildRotation>();
  kel::GameObject* templates = kel::GameObject::Find("Vehicle Templates");
  if (!templates) return;
  for (kel::Transform* t : templates->transform().Children()) {
    kel::GameObject& vehicle = t->gameObject();
    vehicle.AddComponent<CheckTrigger>();
    kel::GameObject* hood = Child("HoodCam", vehicle.transform(), {0, 1.4f, 1.2f});
    hood->AddComponent<stopHoodCamRotation>();
  }
}

// Random ramp paints, the flag sets and the police; the ramps tagged "Ramp" alternate
// between the two sets (a take-off and its landing get different paints).
MaterialChange* Paintwork(const std::vector<kel::GameObject*>& flagSets, kel::GameObject* police1, kel::GameObject* police2) {
  auto* change = kel::GameObject::Create("MaterialChange")->AddComponent<MaterialChange>();
  const Color pairs[][2] = {{{0.95f, 0.52f, 0.1f, 1}, {1.f, 1.f, 1.f, 1}}, {{0.85f, 0.12f, 0.12f, 1}, {1.f, 1.f, 1.f, 1}},
                            {{0.12f, 0.35f, 0.85f, 1}, {1.f, 0.85f, 0.15f, 1}}, {{0.1f, 0.1f, 0.1f, 1}, {1.f, 0.85f, 0.1f, 1}},
                            {{0.2f, 0.65f, 0.25f, 1}, {1.f, 1.f, 1.f, 1}}, {{0.55f, 0.2f, 0.75f, 1}, {0.2f, 0.9f, 0.95f, 1}}};
  change->matAll.clear();
  for (const auto& pair : pairs) {
    auto m = std::make_shared<kel::Material>();
    m->name = "Ramp Paint";
    m->mainTexture = Chevrons(pair[0], pair[1], "Ramp Chevrons");
    m->mainTextureScale = {2.f, 2.f};
    change->matAll.push_back(std::move(m));
  }
  const auto ramps = kel::GameObject::FindGameObjectsWithTag("Ramp");
  for (std::size_t i = 0; i < ramps.size(); ++i) (i % 2 == 0 ? change->rampAll : change->ramp2All).push_back(ramps[i]);
  for (kel::GameObject* set : flagSets) change->Thems.push_back(set);
  change->PoliceCar1 = police1;
  change->PoliceCar2 = police2;
  return change;
}

std::vector<kel::GameObject*> FlagSets(const std::vector<Vector3>& spots) {
  return {FlagSet("Flags Stars", spots, {0.8f, 0.1f, 0.12f, 1}, {0.1f, 0.2f, 0.7f, 1}),
          FlagSet("Flags Sunny", spots, {1.f, 0.8f, 0.1f, 1}, {1.f, 0.4f, 0.05f, 1}),
          FlagSet("Flags Mint", spots, {0.1f, 0.75f, 0.55f, 1}, {0.95f, 0.95f, 0.95f, 1})};
}

void Themes(const ThemeSite& site) {
  auto* themes = kel::GameObject::Create("AmbiColor")->AddComponent<AmbiColor>();
  BuildThemes(*themes, site);
}

}  // namespace

void BuildThemes(AmbiColor& themes, const ThemeSite& site) {
  themes.Givecolours = {{0.45f, 0.47f, 0.54f, 1}, {0.62f, 0.45f, 0.4f, 1}, {0.64f, 0.68f, 0.76f, 1}, {0.16f, 0.18f, 0.3f, 1}};
  themes.GiveSkyboxes = {Sky({0.22f, 0.45f, 0.85f, 1}, {0.8f, 0.88f, 0.96f, 1}, {0.42f, 0.4f, 0.36f, 1}),
                         Sky({0.32f, 0.2f, 0.48f, 1}, {1.f, 0.62f, 0.32f, 1}, {0.6f, 0.42f, 0.3f, 1}),
                         Sky({0.56f, 0.64f, 0.74f, 1}, {0.9f, 0.92f, 0.95f, 1}, {0.85f, 0.87f, 0.9f, 1}),
                         Sky({0.01f, 0.02f, 0.08f, 1}, {0.08f, 0.12f, 0.28f, 1}, {0.04f, 0.05f, 0.08f, 1})};
  themes.Thems.clear();
  for (kel::GameObject* theme : {SummerTheme(site), DesertTheme(site), SnowTheme(site), NightTheme(site)}) {
    theme->SetActive(false);
    themes.Thems.push_back(theme);
  }
}

void AddStuntLevelDressing() {
  ThemeSite site;
  site.skyCentre = {0, 0, 200};
  site.skyRadius = 240.f;
  // Open grass: beside the run-up, between the course's water and the service roads, and
  // beyond the lot's fence.
  for (float z = 58.f; z < 126.f; z += 22.f)
    for (float x : {-18.f, 19.f, -40.f, 41.f}) site.groundSpots.push_back({x + 2.f * std::sin(z), 0, z + (x > 0 ? 9.f : 0.f)});
  for (float z = 140.f; z < 470.f; z += 26.f)
    for (float x : {-45.f, 45.f}) site.groundSpots.push_back({x + 2.f * std::sin(z), 0, z + (x > 0 ? 13.f : 0.f)});
  for (float z = -14.f; z <= 14.f; z += 9.f)
    for (float x : {-54.f, 54.f}) site.groundSpots.push_back({x, 0, z});
  for (float x = -36.f; x <= 36.f; x += 12.f) site.groundSpots.push_back({x, 0, -33.f});
  Themes(site);
  Clouds(site);
  WindTurbine({-112, 0, 90}, 90.f, 1.2f);
  WindTurbine({-118, 0, 230}, 90.f, 1.5f);
  WindTurbine({114, 0, 160}, -90.f, 1.3f);
  WindTurbine({110, 0, 320}, -90.f, 1.1f);
  WelcomeArch({0, 0, 34}, 0.f, 9.2f);
  Billboard({26, 0, 32}, 0.f);
  ConeRows({-9.8f, 0, 50}, 0.f);
  TracksideCamera<WheelCamera>("WheelCamera", {11.5f, 0, 120});
  TracksideCamera<SKR_EngineCamera>("SKR_EngineCamera", {-23.f, 0, 228});  // on the water's bank
  std::vector<Vector3> flags;
  for (float x = -38.f; x <= 38.f; x += 6.f)
    if (std::fabs(x) > 12.f) flags.push_back({x, 0, 24.5f});
  kel::GameObject* police1 = PoliceCar("PoliceCar1", LaneLoop({-60, 0.f, 52}, {-60, 0.f, 420}, 2.6f), 3);
  kel::GameObject* police2 = PoliceCar("PoliceCar2", LaneLoop({60, 0.f, 52}, {60, 0.f, 420}, 2.6f), 10);
  Paintwork(FlagSets(flags), police1, police2);
  CameraPieces();
  Music();
}

void AddAvatarLevelDressing() {
  ThemeSite site;
  site.skyCentre = {0, 0, 0};
  site.skyRadius = 200.f;
  // The park's lawn and the strip beyond the ring road.
  for (float a = 0.f; a < 6.28f; a += 0.45f) site.groundSpots.push_back({-36.f + std::cos(a) * 17.f, 0.15f, 36.f + std::sin(a) * 17.f});
  for (float t = -70.f; t <= 70.f; t += 20.f)
    for (float s : {-78.f, 78.f}) {
      site.groundSpots.push_back({t, 0, s});
      if (s < 0.f || std::fabs(t + 10.f) > 12.f) site.groundSpots.push_back({s, 0, t + 10.f});  // the course's run-up leaves east
    }
  Themes(site);
  Clouds(site);
  WindTurbine({-130, 0, -40}, 90.f, 1.2f);
  WindTurbine({130, 0, 50}, -90.f, 1.4f);
  Billboard({-36.f, 0.15f, 20.f}, 180.f);
  std::vector<Vector3> flags;
  for (float t = -24.f; t <= -12.f; t += 6.f) flags.push_back({t - 30.f, 0.15f, 54.f});
  const std::vector<Vector3> ring = RoundedLoop({{-68.5f, 0, -68.5f}, {-68.5f, 0, 68.5f}, {68.5f, 0, 68.5f}, {68.5f, 0, -68.5f}}, 8.f);
  std::vector<Vector3> ringInner = RoundedLoop({{-63.5f, 0, -63.5f}, {63.5f, 0, -63.5f}, {63.5f, 0, 63.5f}, {-63.5f, 0, 63.5f}}, 8.f);
  kel::GameObject* police1 = PoliceCar("PoliceCar1", ring, 1);
  kel::GameObject* police2 = PoliceCar("PoliceCar2", ringInner, 7);
  Paintwork(FlagSets(flags), police1, police2);
  CameraPieces();
  Music();
}

// ---------------------------------------------------------------------------------------------
// The recording scene

void BuildRecordingScene() {
  kel::RenderSettings::SetSkybox(Sky({0.2f, 0.22f, 0.45f, 1}, {0.98f, 0.6f, 0.38f, 1}, {0.3f, 0.26f, 0.26f, 1}));
  kel::RenderSettings::SetAmbientLight({0.5f, 0.42f, 0.45f, 1});
  kel::GameObject* sun = kel::GameObject::Create("Directional Light");
  sun->transform().SetEulerAngles({18, -60, 0});
  auto* light = sun->AddComponent<kel::Light>();
  light->color = {1.f, 0.75f, 0.5f, 1};
  light->shadows = kel::LightShadows::Hard;
  // The set: a straight road heading 115 degrees from the car's start, where the camera first
  // looks; the camera flies round to the east and ends looking down the road after the car.
  const Vector3 start{668, 0, 452};
  constexpr float kRoadYaw = 115.f;
  const float ry = kRoadYaw * kel::mathf::kDeg2Rad;
  const Vector3 along{std::sin(ry), 0, std::cos(ry)}, across{-along.z, 0, along.x};  // across points to the cameras' side
  Props set;
  set.Add(Paint({0.34f, 0.42f, 0.28f, 1}, "Field"), PrimitiveType::Plane, start + along * 80.f, {500, 1, 500});
  set.Add(Paint({0.18f, 0.18f, 0.2f, 1}, "Road"), PrimitiveType::Box, start + along * 80.f + Vector3{0, 0.01f, 0}, {10, 0.02f, 400}, {0, kRoadYaw, 0});
  const auto line = Paint({0.95f, 0.95f, 0.9f, 1}, "Road Line");
  for (float t = -110.f; t < 280.f; t += 8.f) set.Add(line, PrimitiveType::Box, start + along * t + Vector3{0, 0.03f, 0}, {0.2f, 0.02f, 3.f}, {0, kRoadYaw, 0});
  const auto pine = Paint({0.2f, 0.45f, 0.2f, 1}, "Tree");
  for (int k = 0; k < 44; ++k) {
    const float t = -60.f + static_cast<float>(k) * 8.f;
    const bool near = k % 2 == 0 && t > 110.f;  // the cameras' side only far down the road
    const float off = (near ? 1.f : -1.f) * (12.f + 16.f * Hash(k) + static_cast<float>(k % 3) * 9.f);
    set.Add(pine, *Made().cone, start + along * t + across * off, {5.f, 9.f + 4.f * Hash(k + 9), 5.f});
  }
  set.Emit("Set", nullptr);
  kel::GameObject* carRoot = kel::GameObject::Create("Car Path");
  carRoot->transform().SetPosition(start);
  carRoot->transform().SetEulerAngles({0, kRoadYaw - 90.f, 0});  // its x axis runs down the road
  kel::GameObject* car = PoliceCar("Car", {{0, 0, 0}, {1, 0, 0}}, 0);
  car->transform().SetParent(&carRoot->transform(), false);
  car->transform().SetLocalPosition({0, 0, 0});
  car->transform().SetLocalRotation(kel::Quaternion::Euler(0, 90, 0));
  if (auto* route = car->GetComponent<PatrolRoute>()) route->points.clear();  // the tween drives it here
  car->SetActive(true);
  auto lights = [&car](const char* name, float side) {
    kel::GameObject* go = Child(name, car->transform());
    auto beam = Glow({1.f, 0.95f, 0.7f, 0.35f}, "Beam");
    Props p;
    p.Add(beam, *Made().cone, {side, 0.85f, 6.5f}, {2.2f, 8.5f, 2.2f}, {-90, 0, 0});
    p.Emit("Beam", &go->transform(), false);
    go->SetActive(false);
    return go;
  };
  kel::GameObject* front1 = lights("FrontLight1", -0.6f);
  kel::GameObject* front2 = lights("FrontLight2", 0.6f);
  kel::GameObject* smoke = Child("Smoke", car->transform());
  {
    Props puffs;
    for (int k = 0; k < 8; ++k)
      puffs.Add(Paint({0.72f, 0.72f, 0.75f, 1}, "Smoke"), *Made().sphere, {(Hash(k) - 0.5f) * 1.6f, 0.4f + 0.3f * static_cast<float>(k % 3), -2.6f - 0.7f * static_cast<float>(k)},
                Vector3::One() * (0.6f + 0.25f * static_cast<float>(k)));
    puffs.Emit("Puffs", &smoke->transform(), false);
    smoke->SetActive(false);
  }
  kel::GameObject* cam = kel::GameObject::Create("Camera");
  cam->SetTag("MainCamera");
  cam->transform().SetPosition({640, 4.5f, 500});
  cam->transform().SetEulerAngles({6, 150, 0});
  cam->AddComponent<kel::Camera>()->farClipPlane = 600.f;
  cam->AddComponent<kel::AudioListener>();
  auto* script = kel::GameObject::Create("forvideo")->AddComponent<forvideo>();
  script->cam = cam;
  script->car = car;
  script->frontlight1 = front1;
  script->frontlight2 = front2;
  script->smoke = smoke;
}

}  // namespace kelvora
