// MeshBatch: many placed copies of the primitive shapes merged into one mesh, so that a
// scene's static dressing of one material (fence rails, lamp posts, road markings, a car's
// bodywork) is one draw instead of hundreds.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>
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
  void UsePaletteSpot(kel::Vector2 uv);
  bool Empty() const { return mesh_->vertices.empty(); }
  /// The merged mesh (valid to call once; the batch is empty afterwards).
  std::shared_ptr<kel::Mesh> Take(std::string name);
  /// A child of `parent` (or a root) drawing the merged mesh with `material`; null when empty.
  /// The mesh is draw-only and can be merged again (Mesh::rebuild) from the calls made on the
  /// batch, so that while it is hidden it need not keep its arrays (Mesh::ReleaseUntilDrawn).
  kel::GameObject* Emit(std::string name, std::shared_ptr<kel::Material> material, kel::Transform* parent = nullptr,
                        bool castShadows = true);

 private:
  // One call made on the batch, as made: a piece (mesh, position, scale, turn), a quad
  // (centre, half right, half up), a ground quad (centre, size and turn in `d` and `e.x`,
  // tiling in `e.y`) or a palette spot (`d`).
  struct Step {
    enum class Kind : std::uint8_t { Piece, Quad, GroundQuad, Spot } kind;
    std::shared_ptr<const kel::Mesh> mesh;
    kel::Vector3 a, b, c;
    kel::Vector2 d, e;
  };
  void PutPiece(const kel::Mesh& mesh, kel::Vector3 position, kel::Vector3 scale, kel::Vector3 eulerDeg);
  void PutQuad(kel::Vector3 center, kel::Vector3 halfRight, kel::Vector3 halfUp);
  void PutGroundQuad(kel::Vector3 center, kel::Vector2 size, float yawDeg, float uvTile);
  void Put(const Step& step);
  // The shapes the pieces came from, kept (copied once each) for merging again.
  std::shared_ptr<const kel::Mesh> Kept(const kel::Mesh& mesh);

  std::shared_ptr<kel::Mesh> mesh_ = std::make_shared<kel::Mesh>();
  kel::Vector2 spot_;
  bool useSpot_ = false;
  std::shared_ptr<std::vector<Step>> steps_ = std::make_shared<std::vector<Step>>();
  std::unordered_map<std::uint64_t, std::shared_ptr<const kel::Mesh>> kept_;  // by mesh id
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
