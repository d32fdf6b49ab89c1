/*
 * Splits a merged mesh into connected pieces, then builds a coarse copy of them one triangle at a
 * time. The constructor does the grouping once and leaves each triangle's piece number and each
 * piece's box. AddCoarse reads those and remembers in cellCorner_ which vertex stands for each
 * cell, so its output depends on the order of the calls. Both arrays are held by reference and
 * must outlive the coarsener unchanged.
 */
#include "engine/render/coarse_pieces.h"

#include <algorithm>
#include <cmath>

namespace kel {

PieceCoarsener::PieceCoarsener(const std::vector<Vector3>& vertices, const std::vector<std::uint32_t>& indices)
    : vertices_(vertices), indices_(indices) {
  std::vector<std::uint32_t> parent(vertices.size());
  for (std::size_t i = 0; i < parent.size(); ++i) parent[i] = static_cast<std::uint32_t>(i);
  // Union-find lookup that shortens the path as it walks, so later lookups stay quick.
  auto find = [&](std::uint32_t v) {
    while (parent[v] != v) v = parent[v] = parent[parent[v]];
    return v;
  };
  auto join = [&](std::uint32_t a, std::uint32_t b) {
    a = find(a);
    b = find(b);
    // The lower index becomes the root, so a piece's root is its first vertex.
    if (a != b) parent[std::max(a, b)] = std::min(a, b);
  };
  std::unordered_map<std::uint64_t, std::uint32_t> at;  // a corner's place (to a millimetre) to its first vertex
  at.reserve(vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    // Each axis gets 21 bits, so three fit in one 64-bit key. The mask stops a negative value's
    // sign bits from spilling into the other axes: -1 becomes 0x1fffff.
    auto q = [](float x) { return static_cast<std::uint64_t>(static_cast<std::int64_t>(std::lround(x * 1000.f)) & 0x1fffff); };
    const std::uint64_t key = q(vertices[i].x) | q(vertices[i].y) << 21 | q(vertices[i].z) << 42;
    auto [it, fresh] = at.try_emplace(key, static_cast<std::uint32_t>(i));
    if (!fresh) join(it->second, static_cast<std::uint32_t>(i));
  }
  for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
    join(indices[t], indices[t + 1]);
    join(indices[t], indices[t + 2]);
  }
  // Pieces numbered in the order their first vertex comes, with their boxes.
  std::vector<std::uint32_t> number(vertices.size(), ~0u);
  std::vector<Vector3> hi;
  std::vector<std::uint32_t> pieceOfVertex(vertices.size());
  for (std::size_t i = 0; i < vertices.size(); ++i) {
    const std::uint32_t root = find(static_cast<std::uint32_t>(i));
    if (number[root] == ~0u) {
      number[root] = static_cast<std::uint32_t>(lo_.size());
      lo_.push_back(vertices[i]);
      hi.push_back(vertices[i]);
    }
    const std::uint32_t p = pieceOfVertex[i] = number[root];
    const Vector3 v = vertices[i];
    lo_[p] = {std::min(lo_[p].x, v.x), std::min(lo_[p].y, v.y), std::min(lo_[p].z, v.z)};
    hi[p] = {std::max(hi[p].x, v.x), std::max(hi[p].y, v.y), std::max(hi[p].z, v.z)};
  }
  size_.resize(lo_.size());
  radius_.resize(lo_.size());
  for (std::size_t p = 0; p < lo_.size(); ++p) {
    size_[p] = hi[p] - lo_[p];
    radius_[p] = size_[p].Magnitude() * 0.5f;
  }
  piece_.resize(indices.size() / 3);
  // One corner is enough, since the joins above put all three in the same piece.
  for (std::size_t t = 0; t < piece_.size(); ++t) piece_[t] = pieceOfVertex[indices[t * 3]];
}

float PieceCoarsener::AddCoarse(std::size_t t, std::vector<std::uint32_t>& out) {
  const std::uint32_t p = piece_[t];
  auto cell = [&](float v, float lo, float size) {
    // A flat piece has no extent on this axis, and dividing by it would fail.
    if (size <= 0) return std::uint64_t{0};
    // With lo 0 and size 4, v = 3 gives 1.5, so cell 1; the far face, v = 4, gives 2 and is
    // clamped back to 1.
    const int c = static_cast<int>((v - lo) / size * static_cast<float>(kCellsPerAxis));
    return static_cast<std::uint64_t>(std::clamp(c, 0, kCellsPerAxis - 1));
  };
  std::uint32_t corner[3];
  float moved = 0;
  for (int k = 0; k < 3; ++k) {
    const std::uint32_t v = indices_[t * 3 + static_cast<std::size_t>(k)];
    const Vector3 at = vertices_[v], lo = lo_[p], size = size_[p];
    // Each cell number has 5 bits here, so kCellsPerAxis can't exceed 32 without keys colliding.
    const std::uint64_t key = static_cast<std::uint64_t>(p) << 16 | cell(at.x, lo.x, size.x) << 10 | cell(at.y, lo.y, size.y) << 5 |
                              cell(at.z, lo.z, size.z);
    // try_emplace keeps an existing entry, so the first vertex met in a cell stays its corner.
    corner[k] = cellCorner_.try_emplace(key, v).first->second;
    moved = std::max(moved, (vertices_[corner[k]] - at).Magnitude());
  }
  if (corner[0] == corner[1] || corner[1] == corner[2] || corner[0] == corner[2]) return moved;
  out.insert(out.end(), {corner[0], corner[1], corner[2]});
  return moved;
}

}  // namespace kel
