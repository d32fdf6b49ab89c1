// A merged mesh (a level's dressing: flowers, trees, posts) is many small pieces, and most of
// them are far: a piece a few pixels across shows no more than a coarse copy of itself. These
// are the pieces and their coarse copies, made from the mesh's own corners (the same vertex
// buffer, other indices); private to engine/render.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"

namespace kel {

class PieceCoarsener {
 public:
  /// A piece's box is cut in this many cells along each axis; its corners in one cell merge.
  static constexpr int kCellsPerAxis = 2;

  /// The pieces of `indices` (whole triangles over `vertices`): triangles joined through
  /// corners at the same place (a box's faces have corners of their own) make one piece.
  PieceCoarsener(const std::vector<Vector3>& vertices, const std::vector<std::uint32_t>& indices);

  /// Half the diagonal of the box around triangle `t`'s piece.
  float PieceRadius(std::size_t t) const { return radius_[piece_[t]]; }

  /// Appends triangle `t` of the coarse copy to `out`, unless it has no area left there: the
  /// corners in one cell of its piece become the first corner met in that cell. No triangle
  /// joins two pieces; every index is one of the mesh's. Returns how far its corners moved.
  float AddCoarse(std::size_t t, std::vector<std::uint32_t>& out);

 private:
  const std::vector<Vector3>& vertices_;
  const std::vector<std::uint32_t>& indices_;
  std::vector<std::uint32_t> piece_;  // by triangle
  std::vector<Vector3> lo_, size_;    // by piece, its box
  std::vector<float> radius_;         // by piece
  std::unordered_map<std::uint64_t, std::uint32_t> cellCorner_;  // (piece, cell) to its corner
};

}  // namespace kel
