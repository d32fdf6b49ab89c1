// The window's drawable size as the UI and game code read it, and the 2D rectangle the UI
// measures with. The window backend sets the size; headless runs keep 1280 × 720.
#pragma once

#include <algorithm>

#include "engine/core/math.h"

namespace kel {

/// An axis-aligned rectangle: `x`, `y` is its lower-left corner.
struct Rect {
  float x = 0, y = 0, width = 0, height = 0;

  constexpr float XMax() const { return x + width; }
  constexpr float YMax() const { return y + height; }
  constexpr Vector2 Min() const { return {x, y}; }
  constexpr Vector2 Size() const { return {width, height}; }
  constexpr Vector2 Center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  /// Edges count as inside.
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.x <= XMax() && p.y >= y && p.y <= YMax(); }
  /// The overlap of two rectangles; zero-sized when they do not overlap.
  static Rect Intersect(const Rect& a, const Rect& b) {
    float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    float x1 = std::min(a.XMax(), b.XMax()), y1 = std::min(a.YMax(), b.YMax());
    return {x0, y0, std::max(0.f, x1 - x0), std::max(0.f, y1 - y0)};
  }
  constexpr bool operator==(const Rect&) const = default;
};

/// The window's size in pixels. Main thread; one window per process.
class Screen {
 public:
  static constexpr int kHeadlessWidth = 1280;
  static constexpr int kHeadlessHeight = 720;

  static int Width();
  static int Height();
  /// Called by the window backend on start-up and resize, and by tests. Sizes below 1 are
  /// taken as 1.
  static void SetSize(int width, int height);
};

}  // namespace kel
