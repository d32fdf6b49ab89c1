// The dressing's pieces.
#include "game/scenes/dressing_kit.h"

#include <algorithm>
#include <cmath>

#include "engine/core/context.h"
#include "engine/physics/physics.h"
#include "engine/render/render.h"
#include "game/gameplay/scene_dressing.h"

namespace kelvora::kit {

using kel::Color;
using kel::PrimitiveType;
using kel::Vector3;

// Calls `at` once per texel, row by row with x running fastest, and stores four bytes for each in
// the order red, green, blue, alpha.
std::shared_ptr<kel::Texture> Picture(int w, int h, std::string name, const std::function<Color(int, int)>& at) {
  std::vector<std::uint8_t> rgba;
  rgba.reserve(static_cast<std::size_t>(w * h * 4));
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const Color c = at(x, y);
      // The clamp must come before the cast, as converting a float outside the byte's range is
      // undefined. Callers may therefore overshoot, as GroundPicture does with a bright base. The
      // cast truncates: 0.5 becomes 127.
      for (float v : {c.r, c.g, c.b, c.a}) rgba.push_back(static_cast<std::uint8_t>(std::clamp(v, 0.f, 1.f) * 255.f));
    }
  return std::make_shared<kel::Texture>(w, h, std::move(rgba), std::move(name));
}

namespace {

// A fixed speckle in 0 … 1 per texel.
float Speckle(int x, int y) { return static_cast<float>((x * 37 + y * 91 + (x * y) % 13) % 17) / 16.f; }

}  // namespace

std::shared_ptr<kel::Texture> GroundPicture(Color base, float grain, std::string name) {
  return Picture(64, 64, std::move(name), [=](int x, int y) {
    // Centring the speckle on zero keeps the overall brightness near `base`: a grain of 0.1 shifts
    // a texel by -0.05 to 0.05. Blue takes only 0.8 of the shift.
    const float n = (Speckle(x, y) - 0.5f) * grain;
    return Color{base.r + n, base.g + n, base.b + n * 0.8f, 1};
  });
}

// Chevrons of two colours, pointing along +v: a ramp paint.
std::shared_ptr<kel::Texture> Chevrons(Color a, Color b, std::string name) {
  return Picture(64, 64, std::move(name), [=](int x, int y) {
    // Each column is shifted by its distance from the middle, which bends the stripes into
    // chevrons. At y = 0, x = 32 gives 0 (colour a) and x = 16 gives 16 (colour b). The 64 rows
    // hold two whole periods of 32, so the paint repeats without a seam.
    const int v = (y + std::abs(x - 32)) % 32;
    return v < 16 ? a : b;
  });
}

// Arrows pointing up on a dark board, lit like a sign: scrolled, they run up the board.
std::shared_ptr<kel::Texture> ArrowBoard() {
  return Picture(32, 32, "Arrow Board", [](int x, int y) {
    const int dx = std::abs(x - 16);
    // The lit band is six rows high and slides by one row for every two columns from the middle:
    // rows 2 to 7 at dx = 0, rows 7 to 12 at dx = 11. The board holds two periods of 16 rows, so
    // scrolling wraps cleanly.
    const bool arrow = (y % 16) >= dx / 2 + 2 && (y % 16) < dx / 2 + 8 && dx < 12;
    return arrow ? Color{1.f, 0.78f, 0.1f, 1} : Color{0.06f, 0.06f, 0.08f, 1};
  });
}

// A poster: bands of colour with a big chequered flag and a stripe, in three colourways.
std::shared_ptr<kel::Texture> Poster(Color back, Color band, Color accent, std::string name) {
  return Picture(64, 32, std::move(name), [=](int x, int y) {
    if (y < 4 || y >= 28) return band;
    // Integer division cuts the 20 by 16 area into squares of 4 texels, five across and four down;
    // the parity of column plus row picks the colour.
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
    // Swapping two corners along with the normal keeps winding and normal in agreement, so callers
    // may pass the corners in either order as long as `outward` points to the right side.
    if (Vector3::Dot(n, outward) < 0) {
      std::swap(b, c);
      n = -n;
    }
    n = n.Normalized();
    const auto base = static_cast<std::uint32_t>(m->vertices.size());
    // Corners are never shared between triangles, since each needs its own face's normal for the
    // flat shading. Ten segments thus give 10 x 2 x 3 = 60 vertices.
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
    // Only the sign of the dot product with this vector counts, so a rough direction through the
    // middle of the base edge, tilted upwards, is enough.
    tri(apex, p0, p1, (p0 + p1) * 0.5f + Vector3{0, 0.25f, 0});
    tri({0, 0, 0}, p1, p0, {0, -1, 0});
  }
  m->MarkChanged();
  return m;
}




// Every call makes a new material. Props merges by material pointer, not by name or colour, so
// pieces meant to share a batch must be given the same returned pointer.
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

kel::GameObject* Child(const std::string& name, kel::Transform& parent, Vector3 localPosition) {
  kel::GameObject* go = kel::GameObject::Create(name);
  go->transform().SetParent(&parent, false);
  go->transform().SetLocalPosition(localPosition);
  return go;
}

// Has no state, so the order of calls does not matter: Hash(0) is about 0.84 each time. The values
// crowd towards 1, as those of |sin| do, instead of spreading evenly.
float Hash(int i) { return std::fabs(std::sin(static_cast<float>(i) * 12.9898f + 4.1414f)); }

Shapes& Made() { return kel::ContextState<Shapes>(); }

// `loop` must not be empty and `startPoint` must be a valid index into it, as neither is checked.
// The loop is closed by the modulo: with four points and startPoint 3, the car faces point 0 and
// heads there first.
kel::GameObject* PoliceCar(const std::string& name, const std::vector<Vector3>& loop, int startPoint) {
  kel::GameObject* car = kel::GameObject::Create(name);
  const Vector3 start = loop[static_cast<std::size_t>(startPoint)];
  const Vector3 toward = loop[static_cast<std::size_t>((startPoint + 1) % static_cast<int>(loop.size()))] - start;
  // The yaw is measured from +z towards +x, hence atan2(x, z): a next point due +x gives 90
  // degrees. This fits the model below, whose headlights are at +z.
  car->transform().SetPositionAndRotation(start, kel::Quaternion::Euler(0, std::atan2(toward.x, toward.z) * kel::mathf::kRad2Deg, 0));
  const auto white = Paint({0.94f, 0.94f, 0.96f, 1}, "Police White");
  const auto black = Paint({0.06f, 0.07f, 0.1f, 1}, "Police Black");
  const auto glass = Paint({0.12f, 0.18f, 0.26f, 1}, "Police Glass");
  const auto tyre = Paint({0.08f, 0.08f, 0.08f, 1}, "Police Tyre");
  Props p;
  p.Add(black, PrimitiveType::Box, {0, 0.55f, 0}, {1.84f, 0.5f, 4.5f});
  p.Add(white, PrimitiveType::Box, {0, 0.95f, 0.1f}, {1.8f, 0.36f, 4.3f});
  p.Add(white, PrimitiveType::Box, {0, 1.35f, -0.25f}, {1.6f, 0.5f, 2.2f});
  // Wider than the cabin (1.64 against 1.6) but lower and shorter, so the glass shows only as a
  // band along both sides and stays hidden inside the cabin elsewhere.
  p.Add(glass, PrimitiveType::Box, {0, 1.35f, -0.25f}, {1.64f, 0.38f, 2.05f});
  p.Add(black, PrimitiveType::Box, {0, 1.63f, -0.25f}, {1.1f, 0.08f, 0.35f});
  for (float sx : {-0.9f, 0.9f})
    for (float sz : {-1.4f, 1.45f}) p.Add(tyre, *Made().cylinder, {sx, 0.36f, sz}, {0.72f, 0.26f, 0.72f}, {0, 0, 90});
  p.Add(Glow({1.f, 0.97f, 0.8f, 1}, "Police Headlight"), PrimitiveType::Box, {0, 0.85f, 2.26f}, {1.5f, 0.16f, 0.04f});
  p.Emit("Body", &car->transform());
  auto* route = car->AddComponent<PatrolRoute>();
  route->points = loop;
  route->next = (startPoint + 1) % static_cast<int>(loop.size());
  // Each light is emitted as an object of its own, apart from the merged body, so that the route
  // can hold the red and the blue one separately. They cast no shadows.
  for (int side = 0; side < 2; ++side) {
    Props bar;
    bar.Add(Glow(side == 0 ? Color{1.f, 0.1f, 0.1f, 1} : Color{0.15f, 0.35f, 1.f, 1}, side == 0 ? "Siren Red" : "Siren Blue"), PrimitiveType::Box,
            {side == 0 ? -0.3f : 0.3f, 1.75f, -0.25f}, {0.5f, 0.16f, 0.3f});
    (side == 0 ? route->redLight : route->blueLight) = bar.Emit(side == 0 ? "Red Light" : "Blue Light", &car->transform(), false);
  }
  auto* body = car->AddComponent<kel::Rigidbody>();
  // A kinematic body is not pushed by forces or collisions, so a crash cannot knock the car off
  // its route.
  body->isKinematic = true;
  auto* box = car->AddComponent<kel::BoxCollider>();
  box->center = {0, 0.9f, 0};
  box->size = {1.84f, 1.4f, 4.5f};
  car->SetActive(false);  // until the player drives off
  return car;
}

}  // namespace kelvora::kit
