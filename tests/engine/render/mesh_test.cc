// Primitive meshes: closed shapes whose triangles face outward (the renderer culls back faces,
// so a wrongly wound triangle is a hole), with the documented sizes.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <utility>

#include "engine/render/mesh.h"

namespace kel {
namespace {

struct Case {
  const char* name;
  std::shared_ptr<const Mesh> mesh;
  Vector3 extents;
  Vector3 inside{};  // a point the shape's faces all look away from
};

TEST(MeshTest, PrimitivesFaceOutwardAreClosedAndSized) {
  const Case cases[] = {
      {"box", Mesh::Box(), {0.5f, 0.5f, 0.5f}},
      {"wedge", Mesh::Wedge(), {0.5f, 0.5f, 0.5f}, {0, -1.f / 6, 1.f / 6}},  // the prism's centroid
      {"cylinder", Mesh::Cylinder(), {0.5f, 0.5f, 0.5f}},
      {"sphere", Mesh::Sphere(), {0.5f, 0.5f, 0.5f}},
      {"capsule", Mesh::Capsule(), {0.5f, 1.f, 0.5f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Mesh& m = *c.mesh;
    ASSERT_EQ(m.triangles.size() % 3, 0u);
    ASSERT_EQ(m.normals.size(), m.vertices.size());
    ASSERT_EQ(m.uv.size(), m.vertices.size());
    Bounds b = m.GetBounds();
    EXPECT_NEAR(b.extents.x, c.extents.x, 1e-4f);
    EXPECT_NEAR(b.extents.y, c.extents.y, 1e-4f);
    EXPECT_NEAR(b.extents.z, c.extents.z, 1e-4f);
    // A convex shape: each triangle's winding normal points away from the
    // centre (clockwise seen from outside, in this left-handed world).
    double area = 0;
    for (std::size_t i = 0; i < m.triangles.size(); i += 3) {
      Vector3 a = m.vertices[m.triangles[i]], p = m.vertices[m.triangles[i + 1]], q = m.vertices[m.triangles[i + 2]];
      Vector3 n = Vector3::Cross(p - a, q - a);
      area += n.Magnitude() / 2;
      ASSERT_GT(n.SqrMagnitude(), 1e-12f) << "triangle " << i / 3 << " has no area";  // it would cost a draw, not show
      Vector3 centroid = (a + p + q) / 3.f - c.inside;
      EXPECT_GT(Vector3::Dot(n, centroid), 0.f) << "triangle " << i / 3 << " faces inward";
    }
    EXPECT_GT(area, 0.0);
    // Closed: every edge, by position, is shared by exactly two triangles running opposite ways.
    std::map<std::pair<std::tuple<float, float, float>, std::tuple<float, float, float>>, int> edges;
    auto key = [](Vector3 v) { return std::tuple{std::round(v.x * 1e4f), std::round(v.y * 1e4f), std::round(v.z * 1e4f)}; };
    for (std::size_t i = 0; i < m.triangles.size(); i += 3)
      for (int e = 0; e < 3; ++e) {
        auto from = key(m.vertices[m.triangles[i + static_cast<std::size_t>(e)]]);
        auto to = key(m.vertices[m.triangles[i + static_cast<std::size_t>((e + 1) % 3)]]);
        if (from != to) ++edges[{from, to}];
      }
    for (const auto& [edge, count] : edges) {
      auto reverse = edges.find({edge.second, edge.first});
      ASSERT_NE(reverse, edges.end()) << "an open edge";
      EXPECT_EQ(reverse->second, count);
    }
  }
}

TEST(MeshTest, RoundShapesOfFewSidesHaveNoEmptyTriangles) {
  // A sphere is a capsule whose two halves meet at one equator ring; the poles are fans.
  const std::shared_ptr<const Mesh> meshes[] = {Mesh::MakeSphere(6, 4), Mesh::MakeSphere(10, 7), Mesh::MakeCapsule(0.5f, 2.f, 8, 4),
                                                Mesh::MakeCylinder(6)};
  for (const auto& m : meshes) {
    SCOPED_TRACE(m->name + " of " + std::to_string(m->vertices.size()) + " vertices");
    for (std::size_t i = 0; i < m->triangles.size(); i += 3) {
      Vector3 a = m->vertices[m->triangles[i]], p = m->vertices[m->triangles[i + 1]], q = m->vertices[m->triangles[i + 2]];
      EXPECT_GT(Vector3::Cross(p - a, q - a).SqrMagnitude(), 1e-12f) << "triangle " << i / 3;
    }
  }
  // 6 sides, 4 bands from pole to pole: two bands of quads and two fans.
  EXPECT_EQ(Mesh::MakeSphere(6, 4)->triangles.size() / 3, 6u * (2 * 2 + 2));
}

TEST(MeshTest, PlaneFacesUpAndWedgeClimbsTowardPlusZ) {
  const Mesh& plane = *Mesh::Plane();
  for (std::size_t i = 0; i < plane.triangles.size(); i += 3) {
    Vector3 a = plane.vertices[plane.triangles[i]], b = plane.vertices[plane.triangles[i + 1]], c = plane.vertices[plane.triangles[i + 2]];
    EXPECT_GT(Vector3::Cross(b - a, c - a).y, 0.f);
  }
  // The wedge is full height at z = +0.5 and flat at z = -0.5.
  float highestFront = -1, highestBack = -1;
  for (Vector3 v : Mesh::Wedge()->vertices) {
    if (v.z > 0.49f) highestFront = std::max(highestFront, v.y);
    if (v.z < -0.49f) highestBack = std::max(highestBack, v.y);
  }
  EXPECT_FLOAT_EQ(highestFront, 0.5f);
  EXPECT_FLOAT_EQ(highestBack, -0.5f);
}

TEST(MeshTest, CopiesGetTheirOwnIdAndChangesBumpTheVersion) {
  Mesh copy = *Mesh::Box();
  EXPECT_NE(copy.Id(), Mesh::Box()->Id());
  std::uint32_t before = copy.Version();
  copy.vertices[0] = {3, 0, 0};
  copy.MarkChanged();
  EXPECT_NE(copy.Version(), before);
  EXPECT_FLOAT_EQ(copy.GetBounds().center.x + copy.GetBounds().extents.x, 3.f);
}

}  // namespace
}  // namespace kel
