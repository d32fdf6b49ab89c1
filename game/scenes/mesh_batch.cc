// Merging placed primitives into one mesh.
#include "game/scenes/mesh_batch.h"

#include <algorithm>
#include <utility>

#include "engine/render/render.h"

namespace kelvora {

// Shapes are baked into one growing mesh, and a list of steps is kept so the same mesh can be
// built again later. The adding methods call a Put function, which writes vertices at once, and
// then record a step with the same arguments. Emit hands the finished mesh to a renderer with a
// rebuild callback that replays those steps through Put, which records nothing. A change to what
// an adding method writes must therefore also reach its step and Put. Palette and Paint supply the
// colours: a palette spot gives differently coloured pieces one shared texture.
void MeshBatch::Add(kel::PrimitiveType type, kel::Vector3 position, kel::Vector3 scale, kel::Vector3 eulerDeg) {
  std::shared_ptr<const kel::Mesh> shape = kel::PrimitiveMesh(type);  // shared, kept for good
  PutPiece(*shape, position, scale, eulerDeg);
  steps_->push_back({Step::Kind::Piece, std::move(shape), position, scale, eulerDeg, {}, {}});
}

void MeshBatch::Add(const kel::Mesh& mesh, kel::Vector3 position, kel::Vector3 scale, kel::Vector3 eulerDeg) {
  PutPiece(mesh, position, scale, eulerDeg);
  steps_->push_back({Step::Kind::Piece, Kept(mesh), position, scale, eulerDeg, {}, {}});
}

void MeshBatch::AddQuad(kel::Vector3 center, kel::Vector3 halfRight, kel::Vector3 halfUp) {
  PutQuad(center, halfRight, halfUp);
  steps_->push_back({Step::Kind::Quad, nullptr, center, halfRight, halfUp, {}, {}});
}

void MeshBatch::AddGroundQuad(kel::Vector3 center, kel::Vector2 size, float yawDeg, float uvTile) {
  PutGroundQuad(center, size, yawDeg, uvTile);
  steps_->push_back({Step::Kind::GroundQuad, nullptr, center, {}, {}, size, {yawDeg, uvTile}});
}

// Affects only vertices added afterwards, so the switch is recorded as a step and its place among
// the pieces matters in replay.
void MeshBatch::UsePaletteSpot(kel::Vector2 uv) {
  spot_ = uv;
  useSpot_ = true;
  steps_->push_back({Step::Kind::Spot, nullptr, {}, {}, {}, uv, {}});
}

// Copies a mesh once per Id, so adding the same one fifty times stores one copy that fifty steps
// share.
std::shared_ptr<const kel::Mesh> MeshBatch::Kept(const kel::Mesh& mesh) {
  auto& kept = kept_[mesh.Id()];
  if (!kept) kept = std::make_shared<const kel::Mesh>(mesh);
  return kept;
}

void MeshBatch::Put(const Step& step) {
  switch (step.kind) {
    case Step::Kind::Piece: PutPiece(*step.mesh, step.a, step.b, step.c); break;
    case Step::Kind::Quad: PutQuad(step.a, step.b, step.c); break;
    case Step::Kind::GroundQuad: PutGroundQuad(step.a, step.d, step.e.x, step.e.y); break;
    case Step::Kind::Spot:
      spot_ = step.d;
      useSpot_ = true;
      break;
  }
}

void MeshBatch::PutPiece(const kel::Mesh& mesh, kel::Vector3 position, kel::Vector3 scale, kel::Vector3 eulerDeg) {
  const kel::Quaternion r = kel::Quaternion::Euler(eulerDeg);
  // Indices in the source mesh count from zero, so they are shifted past what is already here:
  // after 24 vertices, index 3 becomes 27.
  const auto base = static_cast<std::uint32_t>(mesh_->vertices.size());
  // Normals go through the inverse scale so that squashed shapes stay lit correctly.
  const kel::Vector3 inv{scale.x != 0 ? 1.f / scale.x : 0.f, scale.y != 0 ? 1.f / scale.y : 0.f, scale.z != 0 ? 1.f / scale.z : 0.f};
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    mesh_->vertices.push_back(position + r * kel::Vector3::Scale(mesh.vertices[i], scale));
    kel::Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : kel::Vector3::Up();
    mesh_->normals.push_back((r * kel::Vector3::Scale(n, inv)).Normalized());
    mesh_->uv.push_back(useSpot_ ? spot_ : i < mesh.uv.size() ? mesh.uv[i] : kel::Vector2{});
  }
  for (std::uint32_t index : mesh.triangles) mesh_->triangles.push_back(base + index);
}

void MeshBatch::PutQuad(kel::Vector3 center, kel::Vector3 halfRight, kel::Vector3 halfUp) {
  const auto base = static_cast<std::uint32_t>(mesh_->vertices.size());
  // The order of the cross product sets the facing: with halfRight along +x and halfUp along +z,
  // the normal is +y.
  const kel::Vector3 n = kel::Vector3::Cross(halfUp, halfRight).Normalized();
  const kel::Vector3 corners[] = {center - halfRight - halfUp, center - halfRight + halfUp, center + halfRight + halfUp,
                                  center + halfRight - halfUp};
  const kel::Vector2 uv[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  for (int i = 0; i < 4; ++i) {
    mesh_->vertices.push_back(corners[i]);
    mesh_->normals.push_back(n);
    mesh_->uv.push_back(useSpot_ ? spot_ : uv[i]);
  }
  // Clockwise as seen from the side the quad faces.
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh_->triangles.push_back(base + i);
}

void MeshBatch::PutGroundQuad(kel::Vector3 center, kel::Vector2 size, float yawDeg, float uvTile) {
  const kel::Quaternion r = kel::Quaternion::Euler(0, yawDeg, 0);
  const auto first = mesh_->vertices.size();
  PutQuad(center, r * kel::Vector3{size.x * 0.5f, 0, 0}, r * kel::Vector3{0, 0, size.y * 0.5f});
  // Texture coordinates come from position, so neighbouring tiles continue one pattern: with
  // uvTile 4, x = 10 gives u = 2.5. This also replaces a palette spot. At zero or below, PutQuad's
  // coordinates stay.
  if (uvTile > 0.f)
    for (auto i = first; i < mesh_->vertices.size(); ++i) mesh_->uv[i] = {mesh_->vertices[i].x / uvTile, mesh_->vertices[i].z / uvTile};
}

std::shared_ptr<kel::Mesh> MeshBatch::Take(std::string name) {
  auto out = std::exchange(mesh_, std::make_shared<kel::Mesh>());
  out->name = std::move(name);
  out->MarkChanged();
  // A new list rather than clear(), because a rebuild callback from Emit may still share the old
  // one.
  steps_ = std::make_shared<std::vector<Step>>();
  kept_.clear();
  // The spot outlives Take, so the new list must open with it, or replayed pieces would fall back
  // to their own coordinates.
  if (useSpot_) steps_->push_back({Step::Kind::Spot, nullptr, {}, {}, {}, spot_, {}});  // still in use
  return out;
}

kel::GameObject* MeshBatch::Emit(std::string name, std::shared_ptr<kel::Material> material, kel::Transform* parent,
                                 bool castShadows) {
  if (Empty()) return nullptr;
  kel::GameObject* go = kel::GameObject::Create(name);
  if (parent) go->transform().SetParent(parent, false);
  // Must be fetched before Take, which swaps in a fresh list. The callback holds this pointer and
  // not the batch, so the batch may be gone when it runs.
  std::shared_ptr<const std::vector<Step>> steps = steps_;
  std::shared_ptr<kel::Mesh> mesh = Take(std::move(name));
  mesh->drawOnly = true;  // dressing: drawn, never read back
  mesh->rebuild = [steps](kel::Mesh& into) {
    MeshBatch again;
    for (const Step& step : *steps) again.Put(step);
    into.vertices = std::move(again.mesh_->vertices);
    into.normals = std::move(again.mesh_->normals);
    into.uv = std::move(again.mesh_->uv);
    into.triangles = std::move(again.mesh_->triangles);
  };
  auto* renderer = go->AddComponent<kel::MeshRenderer>(std::move(mesh), std::move(material));
  renderer->castShadows = castShadows;
  return go;
}

kel::Vector2 Palette::Add(kel::Color color) {
  // Beyond 64 colours the new one is dropped and the last cell's spot is returned. Equal colours
  // are not merged and use a cell each.
  if (colors_.size() < 64) colors_.push_back(color);
  const int i = static_cast<int>(colors_.size()) - 1;
  // Points at the middle of an 8-pixel cell, away from neighbouring colours. The tenth colour has
  // i = 9, so column 1, row 1, and both coordinates are 12 / kSize.
  return {(static_cast<float>(i % 8) * 8.f + 4.f) / kSize, (static_cast<float>(i / 8) * 8.f + 4.f) / kSize};
}

std::shared_ptr<kel::Texture> Palette::Take(std::string name) {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(kSize * kSize * 4), 255);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      // Same cell order as in Add: pixel (12, 12) gives 9, the tenth colour. Cells without a
      // colour become white.
      const std::size_t i = static_cast<std::size_t>((y / 8) * 8 + x / 8);
      const kel::Color c = i < colors_.size() ? colors_[i] : kel::Color::White();
      std::uint8_t* px = &rgba[static_cast<std::size_t>((y * kSize + x) * 4)];
      // Clamping keeps the cast within a byte, and the added half rounds to nearest: 0.5 becomes
      // 128. Alpha stays at the 255 set above.
      px[0] = static_cast<std::uint8_t>(std::clamp(c.r, 0.f, 1.f) * 255.f + 0.5f);
      px[1] = static_cast<std::uint8_t>(std::clamp(c.g, 0.f, 1.f) * 255.f + 0.5f);
      px[2] = static_cast<std::uint8_t>(std::clamp(c.b, 0.f, 1.f) * 255.f + 0.5f);
    }
  return std::make_shared<kel::Texture>(kSize, kSize, std::move(rgba), std::move(name));
}

// Each call makes a separate material, so keep the pointer to share one between objects.
std::shared_ptr<kel::Material> Paint(kel::Color color, std::string name) {
  auto m = std::make_shared<kel::Material>(color);
  m->name = std::move(name);
  return m;
}

}  // namespace kelvora
