// Primitive meshes. Every triangle is wound from the side it faces, so back faces can be culled.
#include "engine/render/mesh.h"

#include <algorithm>
#include <atomic>

namespace kel {
namespace {

std::atomic<std::uint64_t> nextMeshId{1};

// Collects vertices and triangles; a triangle is turned to face `outward`.
class MeshBuilder {
 public:
  explicit MeshBuilder(Mesh& mesh) : mesh_(mesh) {}

  std::uint32_t Vertex(Vector3 p, Vector3 n, Vector2 uv) {
    mesh_.vertices.push_back(p);
    mesh_.normals.push_back(n);
    mesh_.uv.push_back(uv);
    return static_cast<std::uint32_t>(mesh_.vertices.size() - 1);
  }

  // Faces the side its vertex normals point to.
  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
    const auto& n = mesh_.normals;
    Triangle(a, b, c, n[a] + n[b] + n[c]);
  }

  void Triangle(std::uint32_t a, std::uint32_t b, std::uint32_t c, Vector3 outward) {
    const auto& v = mesh_.vertices;
    Vector3 face = Vector3::Cross(v[b] - v[a], v[c] - v[a]);
    if (Vector3::Dot(face, outward) < 0) std::swap(b, c);
    mesh_.triangles.insert(mesh_.triangles.end(), {a, b, c});
  }

  // A flat quad a-b-c-d (in order around its edge) with one normal.
  void Quad(Vector3 a, Vector3 b, Vector3 c, Vector3 d, Vector3 n) {
    std::uint32_t i0 = Vertex(a, n, {0, 0}), i1 = Vertex(b, n, {1, 0});
    std::uint32_t i2 = Vertex(c, n, {1, 1}), i3 = Vertex(d, n, {0, 1});
    Triangle(i0, i1, i2, n);
    Triangle(i0, i2, i3, n);
  }

 private:
  Mesh& mesh_;
};

void AddBoxFace(MeshBuilder& b, Vector3 n, Vector3 u, Vector3 v) {
  Vector3 c = n * 0.5f;
  u = u * 0.5f;
  v = v * 0.5f;
  b.Quad(c - u - v, c + u - v, c + u + v, c - u + v, n);
}

// Rings of a round surface about Y: `ringAt(t)` gives each ring's height, radius and normal
// (its up and outward parts) for t from 0 (bottom) to 1 (top).
// A ring the same as the one before it (a sphere's equator, where its two halves meet) is
// left out, and at a pole (radius 0) each segment is one triangle: no triangle has no area,
// which would cost the renderer as much as one that shows.
template <class RingFn>
void AddLathe(MeshBuilder& b, int segments, int rings, RingFn ringAt) {
  std::vector<std::uint32_t> prev, cur;
  float prevY = 0, prevRadius = 0;
  for (int r = 0; r <= rings; ++r) {
    float t = static_cast<float>(r) / static_cast<float>(rings);
    auto [y, radius, normalY, normalR] = ringAt(t);
    if (r > 0 && y == prevY && radius == prevRadius) continue;
    cur.clear();
    for (int s = 0; s <= segments; ++s) {
      float a = 2.f * mathf::kPi * static_cast<float>(s) / static_cast<float>(segments);
      float cx = std::cos(a), cz = std::sin(a);
      Vector3 n = Vector3{cx * normalR, normalY, cz * normalR}.Normalized();
      cur.push_back(b.Vertex({cx * radius, y, cz * radius}, n, {static_cast<float>(s) / static_cast<float>(segments), t}));
    }
    if (r > 0)
      for (int s = 0; s < segments; ++s) {
        auto i = static_cast<std::size_t>(s);
        if (prevRadius > 1e-6f) b.Triangle(prev[i], prev[i + 1], cur[i + 1]);
        if (radius > 1e-6f) b.Triangle(prev[i], cur[i + 1], cur[i]);
      }
    prev = cur;
    prevY = y;
    prevRadius = radius;
  }
}

struct Ring {
  float y, radius, normalY, normalR;
};

}  // namespace

Mesh::Mesh() : id_(nextMeshId++) {}
Mesh::Mesh(const Mesh& o)
    : name(o.name), vertices(o.vertices), normals(o.normals), uv(o.uv), triangles(o.triangles), rebuild(o.rebuild),
      bounds_(o.bounds_), id_(nextMeshId++), released_(o.released_ && o.rebuild) {}
Mesh& Mesh::operator=(const Mesh& o) {
  name = o.name;
  vertices = o.vertices;
  normals = o.normals;
  uv = o.uv;
  triangles = o.triangles;
  rebuild = o.rebuild;
  MarkChanged();
  released_ = o.released_ && rebuild;
  return *this;
}

namespace {

// Arrays grown piece by piece (merged level meshes) hold up to twice what they need; a mesh
// marked changed is usually done, so the slack goes. One that keeps its size keeps its arrays.
template <class T>
void DropSlack(std::vector<T>& v) {
  if (v.capacity() > v.size() + v.size() / 4) v.shrink_to_fit();
}

}  // namespace

void Mesh::MarkChanged() {
  ++version_;
  released_ = false;
  DropSlack(vertices);
  DropSlack(normals);
  DropSlack(uv);
  DropSlack(triangles);
  if (vertices.empty()) {
    bounds_ = {};
    return;
  }
  Vector3 lo = vertices[0], hi = vertices[0];
  for (const Vector3& v : vertices) {
    lo = {std::min(lo.x, v.x), std::min(lo.y, v.y), std::min(lo.z, v.z)};
    hi = {std::max(hi.x, v.x), std::max(hi.y, v.y), std::max(hi.z, v.z)};
  }
  bounds_ = {(lo + hi) * 0.5f, (hi - lo) * 0.5f};
}

void Mesh::ReleaseArrays() {
  std::vector<Vector3>().swap(vertices);
  std::vector<Vector3>().swap(normals);
  std::vector<Vector2>().swap(uv);
  std::vector<std::uint32_t>().swap(triangles);
  released_ = true;
}

bool Mesh::ReleaseUntilDrawn() const {
  if (!drawOnly || !rebuild || vertices.empty()) return false;
  const_cast<Mesh*>(this)->ReleaseArrays();
  return true;
}

std::shared_ptr<const Mesh> Mesh::Box() {
  static const std::shared_ptr<const Mesh> box = [] {
    auto m = std::make_shared<Mesh>();
    m->name = "Box";
    MeshBuilder b(*m);
    AddBoxFace(b, {1, 0, 0}, {0, 0, 1}, {0, 1, 0});
    AddBoxFace(b, {-1, 0, 0}, {0, 0, -1}, {0, 1, 0});
    AddBoxFace(b, {0, 1, 0}, {1, 0, 0}, {0, 0, 1});
    AddBoxFace(b, {0, -1, 0}, {1, 0, 0}, {0, 0, -1});
    AddBoxFace(b, {0, 0, 1}, {-1, 0, 0}, {0, 1, 0});
    AddBoxFace(b, {0, 0, -1}, {1, 0, 0}, {0, 1, 0});
    m->MarkChanged();
    return m;
  }();
  return box;
}

std::shared_ptr<const Mesh> Mesh::Wedge() {
  static const std::shared_ptr<const Mesh> wedge = [] {
    auto m = std::make_shared<Mesh>();
    m->name = "Wedge";
    MeshBuilder b(*m);
    const float h = 0.5f;
    // Bottom, back wall and slope.
    b.Quad({-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}, {0, -1, 0});
    b.Quad({h, -h, h}, {-h, -h, h}, {-h, h, h}, {h, h, h}, {0, 0, 1});
    b.Quad({-h, -h, -h}, {h, -h, -h}, {h, h, h}, {-h, h, h}, Vector3{0, 1, -1}.Normalized());
    for (float x : {-h, h}) {
      Vector3 n{x > 0 ? 1.f : -1.f, 0, 0};
      auto i0 = b.Vertex({x, -h, -h}, n, {0, 0});
      auto i1 = b.Vertex({x, -h, h}, n, {1, 0});
      auto i2 = b.Vertex({x, h, h}, n, {1, 1});
      b.Triangle(i0, i1, i2, n);
    }
    m->MarkChanged();
    return m;
  }();
  return wedge;
}

std::shared_ptr<Mesh> Mesh::MakeCylinder(int segments) {
  segments = std::max(segments, 3);
  auto m = std::make_shared<Mesh>();
  m->name = "Cylinder";
  MeshBuilder b(*m);
  AddLathe(b, segments, 1, [](float t) { return Ring{t - 0.5f, 0.5f, 0.f, 1.f}; });
  for (float y : {-0.5f, 0.5f}) {
    Vector3 n{0, y > 0 ? 1.f : -1.f, 0};
    auto centre = b.Vertex({0, y, 0}, n, {0.5f, 0.5f});
    std::vector<std::uint32_t> rim;
    for (int s = 0; s <= segments; ++s) {
      float a = 2.f * mathf::kPi * static_cast<float>(s) / static_cast<float>(segments);
      rim.push_back(b.Vertex({std::cos(a) * 0.5f, y, std::sin(a) * 0.5f}, n,
                             {0.5f + std::cos(a) * 0.5f, 0.5f + std::sin(a) * 0.5f}));
    }
    for (int s = 0; s < segments; ++s)
      b.Triangle(centre, rim[static_cast<std::size_t>(s)], rim[static_cast<std::size_t>(s) + 1], n);
  }
  m->MarkChanged();
  return m;
}

std::shared_ptr<Mesh> Mesh::MakeSphere(int segments, int rings) {
  return MakeCapsule(0.5f, 1.f, segments, rings);
}

std::shared_ptr<Mesh> Mesh::MakeCapsule(float radius, float height, int segments, int rings) {
  segments = std::max(segments, 3);
  rings = std::max(rings / 2 * 2, 2);  // an even count puts a ring on the equator
  auto m = std::make_shared<Mesh>();
  m->name = height > 2 * radius ? "Capsule" : "Sphere";
  MeshBuilder b(*m);
  const float half = std::max(0.f, height * 0.5f - radius);
  const int hemi = rings / 2;
  std::vector<Ring> list;
  for (int r = 0; r <= hemi; ++r) {  // bottom cap, pole to equator
    float a = -mathf::kPi / 2 + mathf::kPi / 2 * static_cast<float>(r) / static_cast<float>(hemi);
    list.push_back({-half + std::sin(a) * radius, std::cos(a) * radius, std::sin(a), std::cos(a)});
  }
  for (int r = 0; r <= hemi; ++r) {  // top cap, equator to pole
    float a = mathf::kPi / 2 * static_cast<float>(r) / static_cast<float>(hemi);
    list.push_back({half + std::sin(a) * radius, std::cos(a) * radius, std::sin(a), std::cos(a)});
  }
  const int count = static_cast<int>(list.size()) - 1;
  AddLathe(b, segments, count, [&](float t) {
    return list[static_cast<std::size_t>(std::lround(t * static_cast<float>(count)))];
  });
  m->MarkChanged();
  return m;
}

std::shared_ptr<const Mesh> Mesh::Cylinder() {
  static const std::shared_ptr<const Mesh> mesh = MakeCylinder(12);
  return mesh;
}

std::shared_ptr<const Mesh> Mesh::Plane() {
  static const std::shared_ptr<const Mesh> plane = [] {
    auto m = std::make_shared<Mesh>();
    m->name = "Plane";
    MeshBuilder b(*m);
    b.Quad({-0.5f, 0, -0.5f}, {0.5f, 0, -0.5f}, {0.5f, 0, 0.5f}, {-0.5f, 0, 0.5f}, {0, 1, 0});
    m->MarkChanged();
    return m;
  }();
  return plane;
}

std::shared_ptr<const Mesh> Mesh::Sphere() {
  static const std::shared_ptr<const Mesh> mesh = MakeSphere(12, 8);
  return mesh;
}

std::shared_ptr<const Mesh> Mesh::Capsule() {
  static const std::shared_ptr<const Mesh> mesh = MakeCapsule(0.5f, 2.f, 12, 8);
  return mesh;
}

}  // namespace kel
