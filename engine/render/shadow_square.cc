/*
 * Works out, in whole texels, what a square map can keep when it moves and which rectangles are
 * exposed. StepShadowSquare splits a move into a block to copy and strips to fill, while
 * CircleTexels and AddTexelRect gather round areas into a short list of rectangles.
 */
#include "engine/render/shadow_square.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace kel {

ShadowStep StepShadowSquare(int size, int dx, int dy) {
  ShadowStep s;
  if (std::abs(dx) >= size || std::abs(dy) >= size) {
    s.exposed.push_back({0, 0, size, size});
    return s;
  }
  // Texel (x, y) takes what was at (x + dx, y + dy). For size 1024, dx 10, dy -4, `to` runs from
  // 0,4 to 1014,1024 and `from` from 10,0 to 1024,1020.
  s.to = {std::max(0, -dx), std::max(0, -dy), std::min(size, size - dx), std::min(size, size - dy)};
  s.from = {s.to.x0 + dx, s.to.y0 + dy, s.to.x1 + dx, s.to.y1 + dy};
  // The columns newly covered, whole; then the rows newly covered, beside them.
  if (dx > 0) s.exposed.push_back({size - dx, 0, size, size});
  if (dx < 0) s.exposed.push_back({0, 0, -dx, size});
  // Kept to the copied columns, so a diagonal step's corner is not listed twice.
  if (dy > 0) s.exposed.push_back({s.to.x0, size - dy, s.to.x1, size});
  if (dy < 0) s.exposed.push_back({s.to.x0, 0, s.to.x1, -dy});
  return s;
}

TexelRect CircleTexels(float cx, float cy, float radius, int size, int margin) {
  auto low = [&](float v) { return static_cast<int>(std::clamp(std::floor(v - radius) - static_cast<float>(margin), 0.f, static_cast<float>(size))); };
  auto high = [&](float v) { return static_cast<int>(std::clamp(std::ceil(v + radius) + static_cast<float>(margin), 0.f, static_cast<float>(size))); };
  if (!std::isfinite(cx) || !std::isfinite(cy) || !std::isfinite(radius)) return {0, 0, size, size};
  TexelRect r{low(cx), low(cy), high(cx), high(cy)};
  return r.Empty() ? TexelRect{} : r;
}

void AddTexelRect(std::vector<TexelRect>& rects, TexelRect r) {
  if (r.Empty()) return;
  // A grown rectangle may now overlap entries already passed, so the search restarts; each merge
  // removes one entry, so it ends.
  for (bool merged = true; merged;) {
    merged = false;
    for (auto it = rects.begin(); it != rects.end(); ++it) {
      if (it->x0 >= r.x1 || r.x0 >= it->x1 || it->y0 >= r.y1 || r.y0 >= it->y1) continue;
      const TexelRect both{std::min(r.x0, it->x0), std::min(r.y0, it->y0), std::max(r.x1, it->x1), std::max(r.y1, it->y1)};
      // Two 10 by 10 squares offset by 2,0 merge (120 against 200); offset by 8,8 they stay apart
      // (324), and TexelArea counts their overlap twice.
      if (both.Area() > r.Area() + it->Area()) continue;
      r = both;
      rects.erase(it);
      merged = true;
      break;
    }
  }
  rects.push_back(r);
}

long long TexelArea(const std::vector<TexelRect>& rects) {
  long long area = 0;
  for (const TexelRect& r : rects) area += r.Area();
  return area;
}

// Small changes of `z` return the old centre exactly, so it moves only once the slack is exceeded.
float KeepDepthCentre(float centre, float z, float slack) { return std::fabs(z - centre) <= slack ? centre : z; }

}  // namespace kel
