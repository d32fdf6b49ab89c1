// Merged dressing meshes: a mesh let go while hidden is merged again exactly as it was.
#include "game/scenes/mesh_batch.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/render/primitives.h"
#include "engine/render/render.h"
#include "tests/support/engine_fixture.h"

namespace kelvora {
namespace {

using kel::Vector2;
using kel::Vector3;

class MeshBatchTest : public kel::test::EngineTest {};

TEST_F(MeshBatchTest, AHiddenDrawOnlyMeshIsMergedAgainExactlyAsItWas) {
  MeshBatch batch;
  {
    // A shape of the caller's own that is gone before the mesh is merged again.
    auto own = std::make_shared<kel::Mesh>(*kel::PrimitiveMesh(kel::PrimitiveType::Cylinder));
    batch.Add(*own, {1, 2, 3}, {0.5f, 2.f, 0.5f}, {10, 20, 30});
  }
  batch.Add(kel::PrimitiveType::Box, {-4, 0, 1}, {1, 1, 3});
  batch.AddQuad({0, 1, 0}, {1, 0, 0}, {0, 1, 0});
  batch.UsePaletteSpot({0.25f, 0.75f});
  batch.AddGroundQuad({5, 0, 5}, {4, 2}, 30.f, 3.f);
  batch.Add(kel::PrimitiveType::Sphere, {0, 5, 0}, {2, 2, 2});
  kel::GameObject* go = batch.Emit("dressing", std::make_shared<kel::Material>());
  ASSERT_NE(go, nullptr);
  std::shared_ptr<const kel::Mesh> mesh = go->GetComponent<kel::MeshRenderer>()->mesh;
  const kel::Mesh built = *mesh;
  ASSERT_FALSE(built.vertices.empty());

  ASSERT_TRUE(mesh->ReleaseUntilDrawn());
  EXPECT_TRUE(mesh->vertices.empty() && mesh->triangles.empty());
  EXPECT_TRUE(mesh->HasGeometry());
  kel::Mesh again;
  mesh->rebuild(again);
  ASSERT_EQ(again.vertices.size(), built.vertices.size());
  ASSERT_EQ(again.triangles, built.triangles);
  for (std::size_t i = 0; i < built.vertices.size(); ++i) {
    EXPECT_EQ(again.vertices[i].x, built.vertices[i].x);
    EXPECT_EQ(again.vertices[i].y, built.vertices[i].y);
    EXPECT_EQ(again.vertices[i].z, built.vertices[i].z);
    EXPECT_EQ(again.normals[i].y, built.normals[i].y);
    EXPECT_EQ(again.uv[i].x, built.uv[i].x);
    EXPECT_EQ(again.uv[i].y, built.uv[i].y);
  }

  // The batch goes on from its palette spot, merged again too; a mesh taken for other uses
  // (read back) keeps its arrays.
  batch.Add(kel::PrimitiveType::Box, {0, 0, 0}, {1, 1, 1});
  std::shared_ptr<const kel::Mesh> next = batch.Emit("more", std::make_shared<kel::Material>())->GetComponent<kel::MeshRenderer>()->mesh;
  ASSERT_TRUE(next->ReleaseUntilDrawn());
  kel::Mesh nextAgain;
  next->rebuild(nextAgain);
  ASSERT_FALSE(nextAgain.uv.empty());
  EXPECT_EQ(nextAgain.uv[0].x, 0.25f);
  EXPECT_EQ(nextAgain.uv[0].y, 0.75f);
  batch.Add(kel::PrimitiveType::Box, {0, 0, 0}, {1, 1, 1});
  std::shared_ptr<kel::Mesh> taken = batch.Take("kept");
  EXPECT_FALSE(taken->ReleaseUntilDrawn());
  EXPECT_FALSE(taken->vertices.empty());
}

}  // namespace
}  // namespace kelvora
