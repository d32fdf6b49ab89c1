// The cached shadow map's square moves over the world in whole texels. When it steps, the texels
// it still covers are kept (copied to where they now lie) and only the strips it newly covers
// are drawn; a caster that leaves the map or starts to move has only the texels around it drawn
// again. These are the texel sums of that; private to engine/render.
#pragma once

#include <vector>

namespace kel {

/// Texels [x0, x1) × [y0, y1) of a square map, rows counted from the bottom.
struct TexelRect {
  int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Empty() const { return x1 <= x0 || y1 <= y0; }
  long long Area() const { return Empty() ? 0 : static_cast<long long>(x1 - x0) * (y1 - y0); }
  bool operator==(const TexelRect&) const = default;
};

/// A step of the square by (dx, dy) texels over a map `size` texels wide: new texel (i, j) shows
/// what old texel (i + dx, j + dy) showed. The kept texels are read at `from` and written at
/// `to` (both empty when nothing is kept, a step of a whole map or more); `exposed` are the
/// newly covered strips, at most two, apart from each other and from `to`.
struct ShadowStep {
  TexelRect from, to;
  std::vector<TexelRect> exposed;
};
ShadowStep StepShadowSquare(int size, int dx, int dy);

/// The texels a circle (centre and radius in texels, as the light sees a caster's bounding
/// sphere) may touch, with `margin` texels more on each side, clipped to the map; empty when it
/// lies outside.
TexelRect CircleTexels(float cx, float cy, float radius, int size, int margin = 1);

/// Adds `r` to a set of rects to draw again (each cleared and drawn whole, so an overlap is
/// only drawn twice): merged with one it overlaps into their bounding rect, again until none is
/// left, wherever that rect is no larger than the two apart.
void AddTexelRect(std::vector<TexelRect>& rects, TexelRect r);

/// The texels of `rects` together, those in two counted twice.
long long TexelArea(const std::vector<TexelRect>& rects);

/// The light-space depth the map's depth range is centred on: kept while `z` (where the view
/// wants it) lies within `slack` of it, so that kept texels keep their meaning; otherwise `z`.
float KeepDepthCentre(float centre, float z, float slack);

}  // namespace kel
