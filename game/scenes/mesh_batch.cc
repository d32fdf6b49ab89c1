// Merging placed primitives into one mesh.
#include "game/scenes/mesh_batch.h"

#include <utility>

#include "engine/render/render.h"

namespace kelvora {

void MeshBatch::Add(kel::PrimitiveType type, kel::Vector3 position, kel::Vector3 scale, kel::Vector3 eulerDeg) {
  Add(*kel::PrimitiveMesh(type), position, scale, eulerDeg);
}

void MeshBatch::Add(const kel::Mesh& mesh, kel::Vector3 position, kel::Vector3 scale, kel::Vector3 eulerDeg) {
  const kel::Quaternion r = kel::Quaternion::Euler(eulerDeg);
  const auto base = static_cast<std::uint32_t>(mesh_->vertices.size());
  // Normals go through the inverse scale so that squashed shapes stay lit correctly.
  const kel::Vector3 inv{scale.x != 0 ? 1.f / scale.x : 0.f, scale.y != 0 ? 1.f / scale.y : 0.f, scale.z != 0 ? 1.f / scale.z : 0.f};
  for (std::size_t i = 0; i < mesh.vertices.size(); ++i) {
    mesh_->vertices.push_back(position + r * kel::Vector3::Scale(mesh.vertices[i], scale));
    kel::Vector3 n = i < mesh.normals.size() ? mesh.normals[i] : kel::Vector3::Up();
    mesh_->normals.push_back((r * kel::Vector3::Scale(n, inv)).Normalized());
    mesh_->uv.push_back(i < mesh.uv.size() ? mesh.uv[i] : kel::Vector2{});
  }
  for (std::uint32_t index : mesh.triangles) mesh_->triangles.push_back(base + index);
}

void MeshBatch::AddQuad(kel::Vector3 center, kel::Vector3 halfRight, kel::Vector3 halfUp) {
  const auto base = static_cast<std::uint32_t>(mesh_->vertices.size());
  const kel::Vector3 n = kel::Vector3::Cross(halfUp, halfRight).Normalized();
  const kel::Vector3 corners[] = {center - halfRight - halfUp, center - halfRight + halfUp, center + halfRight + halfUp,
                                  center + halfRight - halfUp};
  const kel::Vector2 uv[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
  for (int i = 0; i < 4; ++i) {
    mesh_->vertices.push_back(corners[i]);
    mesh_->normals.push_back(n);
    mesh_->uv.push_back(uv[i]);
  }
  // Clockwise as seen from the side the quad faces.
  for (std::uint32_t i : {0u, 1u, 2u, 0u, 2u, 3u}) mesh_->triangles.push_back(base + i);
}

void MeshBatch::AddGroundQuad(kel::Vector3 center, kel::Vector2 size, float yawDeg) {
  const kel::Quaternion r = kel::Quaternion::Euler(0, yawDeg, 0);
  AddQuad(center, r * kel::Vector3{size.x * 0.5f, 0, 0}, r * kel::Vector3{0, 0, size.y * 0.5f});
}

std::shared_ptr<kel::Mesh> MeshBatch::Take(std::string name) {
  auto out = std::exchange(mesh_, std::make_shared<kel::Mesh>());
  out->name = std::move(name);
  out->MarkChanged();
  return out;
}

kel::GameObject* MeshBatch::Emit(std::string name, std::shared_ptr<kel::Material> material, kel::Transform* parent,
                                 bool castShadows) {
  if (Empty()) return nullptr;
  kel::GameObject* go = kel::GameObject::Create(name);
  if (parent) go->transform().SetParent(parent, false);
  auto* renderer = go->AddComponent<kel::MeshRenderer>(Take(std::move(name)), std::move(material));
  renderer->castShadows = castShadows;
  return go;
}

std::shared_ptr<kel::Material> Paint(kel::Color color, std::string name) {
  auto m = std::make_shared<kel::Material>(color);
  m->name = std::move(name);
  return m;
}

}  // namespace kelvora
