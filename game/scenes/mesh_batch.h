// MeshBatch: many placed copies of the primitive shapes merged into one mesh, so that a
// scene's static dressing of one material (fence rails, lamp posts, road markings, a car's
// bodywork) is one draw instead of hundreds.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/primitives.h"

namespace kelvora {

class MeshBatch {
 public:
  /// Adds `type` scaled by `scale`, turned by `eulerDeg` and placed at `position`.
  void Add(kel::PrimitiveType type, kel::Vector3 position, kel::Vector3 scale, kel::Vector3 eulerDeg = {});
  void Add(const kel::Mesh& mesh, kel::Vector3 position, kel::Vector3 scale, kel::Vector3 eulerDeg = {});
  /// A flat rectangle: `halfRight` and `halfUp` span it from `center`; it faces the side from
  /// which `halfRight` points right and `halfUp` up (its normal is Cross(halfUp, halfRight)).
  void AddQuad(kel::Vector3 center, kel::Vector3 halfRight, kel::Vector3 halfUp);
  /// A flat rectangle on the ground facing up, `size` (x, z) turned by `yawDeg`. With
  /// `uvTile` > 0 its texture coordinates are its world x and z over `uvTile` (a texture that
  /// repeats every `uvTile` metres, seamless across quads).
  void AddGroundQuad(kel::Vector3 center, kel::Vector2 size, float yawDeg = 0.f, float uvTile = 0.f);
  /// Pieces added from now on show one spot `uv` of their material's texture (a palette
  /// colour) instead of their own texture coordinates.
  void UsePaletteSpot(kel::Vector2 uv) {
    spot_ = uv;
    useSpot_ = true;
  }
  bool Empty() const { return mesh_->vertices.empty(); }
  /// The merged mesh (valid to call once; the batch is empty afterwards).
  std::shared_ptr<kel::Mesh> Take(std::string name);
  /// A child of `parent` (or a root) drawing the merged mesh with `material`; null when empty.
  kel::GameObject* Emit(std::string name, std::shared_ptr<kel::Material> material, kel::Transform* parent = nullptr,
                        bool castShadows = true);

 private:
  std::shared_ptr<kel::Mesh> mesh_ = std::make_shared<kel::Mesh>();
  kel::Vector2 spot_;
  bool useSpot_ = false;
};

/// A texture of up to 64 flat colours in 8 × 8 blocks (blocks, not single texels, so that the
/// smaller copies the renderer samples from afar keep each colour).
class Palette {
 public:
  static constexpr int kSize = 64;
  /// Adds `color`; its spot for MeshBatch::UsePaletteSpot. Past 64 colours the last is reused.
  kel::Vector2 Add(kel::Color color);
  std::shared_ptr<kel::Texture> Take(std::string name);

 private:
  std::vector<kel::Color> colors_;
};

/// A plain lit material of `color`.
std::shared_ptr<kel::Material> Paint(kel::Color color, std::string name = {});

}  // namespace kelvora
