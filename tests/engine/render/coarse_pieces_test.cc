// Coarse copies of merged pieces: fewer triangles for round pieces, boxes kept whole, no
// triangle joining two pieces, and the reported movement bounding how far corners went.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

#include "engine/render/coarse_pieces.h"
#include "engine/render/mesh.h"

namespace kel {
namespace {

// Pieces placed side by side along x, `gap` apart, merged into one vertex and index list.
struct Merged {
  std::vector<Vector3> vertices;
  std::vector<std::uint32_t> indices;
  std::vector<int> pieceOfVertex;
};

Merged Merge(const std::vector<std::shared_ptr<const Mesh>>& pieces, float gap) {
  Merged m;
  for (std::size_t p = 0; p < pieces.size(); ++p) {
    const auto base = static_cast<std::uint32_t>(m.vertices.size());
    for (const Vector3& v : pieces[p]->vertices) {
      m.vertices.push_back(v + Vector3{gap * static_cast<float>(p), 0, 0});
      m.pieceOfVertex.push_back(static_cast<int>(p));
    }
    for (std::uint32_t i : pieces[p]->triangles) m.indices.push_back(base + i);
  }
  return m;
}

struct Coarse {
  std::vector<std::uint32_t> indices;
  float moved = 0;
};

Coarse CoarseOf(const Merged& m) {
  PieceCoarsener c(m.vertices, m.indices);
  Coarse out;
  for (std::size_t t = 0; t < m.indices.size() / 3; ++t) out.moved = std::max(out.moved, c.AddCoarse(t, out.indices));
  return out;
}

TEST(PieceCoarsenerTest, RoundPiecesLoseMostTrianglesAndBoxesNone) {
  struct Case {
    const char* name;
    std::shared_ptr<const Mesh> mesh;
    double mostKept;  // share of the triangles
  };
  const Case cases[] = {
      {"box", Mesh::Box(), 1.0},
      {"sphere", Mesh::MakeSphere(10, 7), 0.35},
      {"bud", Mesh::MakeSphere(6, 4), 0.5},
      {"cylinder", Mesh::MakeCylinder(10), 0.6},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Merged m = Merge({c.mesh}, 0);
    const Coarse coarse = CoarseOf(m);
    const std::size_t before = m.indices.size() / 3, after = coarse.indices.size() / 3;
    EXPECT_GT(after, 0u);
    EXPECT_LE(static_cast<double>(after), c.mostKept * static_cast<double>(before)) << after << " of " << before;
    if (c.mostKept == 1.0) {
      EXPECT_EQ(after, before);
      EXPECT_EQ(coarse.moved, 0.f);  // every corner is alone in its cell
    }
    // No corner moves further than across its cell (half the piece's box on each axis).
    EXPECT_LE(coarse.moved, 0.5f * std::sqrt(3.f) + 1e-5f);
  }
}

TEST(PieceCoarsenerTest, NoTriangleJoinsTwoPiecesAndCornersAreTheMeshs) {
  // Two spheres a hair apart (their cells would meet) and a box: three pieces.
  const Merged m = Merge({Mesh::MakeSphere(10, 7), Mesh::MakeSphere(10, 7), Mesh::Box()}, 1.001f);
  const Coarse coarse = CoarseOf(m);
  ASSERT_FALSE(coarse.indices.empty());
  ASSERT_EQ(coarse.indices.size() % 3, 0u);
  std::set<int> piecesSeen;
  for (std::size_t i = 0; i < coarse.indices.size(); i += 3) {
    for (int k = 0; k < 3; ++k) ASSERT_LT(coarse.indices[i + static_cast<std::size_t>(k)], m.vertices.size());
    const int p = m.pieceOfVertex[coarse.indices[i]];
    EXPECT_EQ(m.pieceOfVertex[coarse.indices[i + 1]], p);
    EXPECT_EQ(m.pieceOfVertex[coarse.indices[i + 2]], p);
    EXPECT_NE(coarse.indices[i], coarse.indices[i + 1]);
    EXPECT_NE(coarse.indices[i + 1], coarse.indices[i + 2]);
    EXPECT_NE(coarse.indices[i], coarse.indices[i + 2]);
    piecesSeen.insert(p);
  }
  EXPECT_EQ(piecesSeen.size(), 3u);  // every piece still shows
}

TEST(PieceCoarsenerTest, APieceIsItsCornersJoinedAndItsRadiusHalfItsBoxsDiagonal) {
  // A unit box (its faces' corners apart but at the same places) and a 1 × 2 × 1 capsule 3 m off.
  const Merged m = Merge({Mesh::Box(), Mesh::MakeCapsule(0.5f, 2.f, 10, 6)}, 3.f);
  PieceCoarsener c(m.vertices, m.indices);
  const std::size_t boxTriangles = Mesh::Box()->triangles.size() / 3;
  for (std::size_t t = 0; t < m.indices.size() / 3; ++t)
    EXPECT_NEAR(c.PieceRadius(t), t < boxTriangles ? 0.5f * std::sqrt(3.f) : 0.5f * std::sqrt(6.f), 0.02f) << t;
}

}  // namespace
}  // namespace kel
