// Mesh: triangles on the CPU side, and the primitive shapes the game's levels are built of.
// The world is left-handed and Y-up; a triangle faces the side from which it appears clockwise.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"

namespace kel {

/// An axis-aligned box: centre and half sizes.
struct Bounds {
  Vector3 center;
  Vector3 extents;
};

class Mesh {
 public:
  Mesh();
  Mesh(const Mesh& other);
  Mesh& operator=(const Mesh& other);

  std::string name;
  std::vector<Vector3> vertices;
  std::vector<Vector3> normals;    // one per vertex
  std::vector<Vector2> uv;         // one per vertex
  std::vector<std::uint32_t> triangles;  // three vertex indices per triangle

  /// For a mesh that is only drawn (level dressing): once the renderer holds its copy, the
  /// arrays are let go and the bounds stay. The renderer keeps that copy while the mesh lives.
  bool drawOnly = false;

  /// For a draw-only mesh: makes its arrays again, as they were, after ReleaseUntilDrawn let
  /// them go. The renderer calls it (and lets it go) when it first uploads the mesh.
  std::function<void(Mesh&)> rebuild;

  /// Call after changing the arrays: bounds are recomputed and the GPU copy is refreshed.
  void MarkChanged();
  /// Empties the arrays, keeping the bounds and the version (the renderer calls it once a
  /// draw-only mesh is uploaded).
  void ReleaseArrays();
  /// For a draw-only mesh that can be rebuilt and has not been drawn yet (dressing hidden when
  /// its scene starts): lets the arrays go until the renderer needs them. False, and the
  /// arrays kept, for any other mesh. Const as the renderer's upload is: what the mesh draws
  /// stays the same.
  bool ReleaseUntilDrawn() const;
  /// Whether there is anything to draw: arrays, or the renderer's copy of released ones.
  bool HasGeometry() const { return released_ || !vertices.empty(); }
  /// Expires when this mesh is destroyed.
  std::weak_ptr<const void> Lifetime() const { return lifetime_; }
  const Bounds& GetBounds() const { return bounds_; }
  /// Unique per mesh object (never reused), and the change count; the renderer keys its GPU
  /// copies on them.
  std::uint64_t Id() const { return id_; }
  std::uint32_t Version() const { return version_; }

  // Shared primitives, made once. Sizes are in metres, centred on the origin.
  /// A 1 × 1 × 1 cube.
  static std::shared_ptr<const Mesh> Box();
  /// A ramp with a 1 × 1 footprint, 1 high: its slope climbs from -Z (height 0) to +Z.
  static std::shared_ptr<const Mesh> Wedge();
  /// A cylinder of radius 0.5 and height 1 along Y.
  static std::shared_ptr<const Mesh> Cylinder();
  /// A 1 × 1 square in the XZ plane facing +Y.
  static std::shared_ptr<const Mesh> Plane();
  /// A sphere of radius 0.5.
  static std::shared_ptr<const Mesh> Sphere();
  /// A capsule of radius 0.5 and total height 2 along Y.
  static std::shared_ptr<const Mesh> Capsule();

  // Builders for meshes of other proportions.
  static std::shared_ptr<Mesh> MakeCylinder(int segments);
  static std::shared_ptr<Mesh> MakeSphere(int segments, int rings);
  static std::shared_ptr<Mesh> MakeCapsule(float radius, float height, int segments, int rings);

 private:
  Bounds bounds_;
  std::shared_ptr<const int> lifetime_ = std::make_shared<const int>(0);
  std::uint64_t id_;
  std::uint32_t version_ = 0;
  bool released_ = false;
};

}  // namespace kel
