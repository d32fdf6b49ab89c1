// kelvora-icon: draws the game's launcher icon in code — an orange car leaping off a ramp on a
// night-blue tile — at one size, as a PNG with transparent corners. The build makes the hicolor
// sizes with it.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "engine/core/math.h"
#include "engine/render/bitmap.h"

namespace {

struct P {
  float x, y;
};

// Signed distance to a rounded box of half-size (hx, hy) and corner radius r, centred at 0.
float RoundedBox(P p, float hx, float hy, float r) {
  float qx = std::abs(p.x) - hx + r, qy = std::abs(p.y) - hy + r;
  float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
  return outside + std::min(std::max(qx, qy), 0.f) - r;
}

float Circle(P p, P c, float r) { return std::hypot(p.x - c.x, p.y - c.y) - r; }

// The point in the frame of a shape centred at c and turned by `radians`.
P Local(P p, P c, float radians) {
  float dx = p.x - c.x, dy = p.y - c.y, cs = std::cos(radians), sn = std::sin(radians);
  return {dx * cs + dy * sn, -dx * sn + dy * cs};
}

kel::Color Over(kel::Color under, kel::Color top, bool inside) { return inside ? top : under; }

// The icon's colour at a point of the unit square (y down).
kel::Color Shade(P p) {
  kel::Color c = kel::Color::Clear();
  if (RoundedBox({p.x - 0.5f, p.y - 0.5f}, 0.44f, 0.44f, 0.16f) > 0) return c;
  // The tile: night blue, lighter at the top, and a low moon.
  c = kel::Color::Lerp({0.16f, 0.30f, 0.62f, 1}, {0.04f, 0.07f, 0.17f, 1}, std::clamp((p.y - 0.06f) / 0.88f, 0.f, 1.f));
  c = Over(c, {0.95f, 0.93f, 0.80f, 1}, Circle(p, {0.76f, 0.24f}, 0.075f) < 0);
  // The ramp rising to the right, and the ground under it.
  bool ramp = p.y > 0.80f - (p.x - 0.14f) * 0.28f && p.x > 0.14f && p.x < 0.62f && p.y < 0.80f;
  c = Over(c, {0.70f, 0.74f, 0.80f, 1}, ramp);
  c = Over(c, {0.22f, 0.25f, 0.30f, 1}, p.y > 0.80f && p.y < 0.86f && p.x > 0.08f && p.x < 0.92f);
  // The car, nose up, just off the ramp.
  const P centre{0.60f, 0.50f};
  const float tilt = -0.30f;
  P q = Local(p, centre, tilt);
  const kel::Color body{0.98f, 0.55f, 0.12f, 1}, glass{0.62f, 0.84f, 0.98f, 1}, tyre{0.09f, 0.09f, 0.11f, 1};
  c = Over(c, body, RoundedBox({q.x + 0.02f, q.y + 0.095f}, 0.13f, 0.075f, 0.05f) < 0);  // cabin
  c = Over(c, glass, RoundedBox({q.x + 0.02f, q.y + 0.10f}, 0.10f, 0.05f, 0.03f) < 0 && std::abs(q.x + 0.02f) > 0.012f);
  c = Over(c, body, RoundedBox(q, 0.25f, 0.065f, 0.045f) < 0);                           // body
  c = Over(c, {1.f, 0.93f, 0.55f, 1}, RoundedBox({q.x - 0.225f, q.y + 0.01f}, 0.025f, 0.018f, 0.01f) < 0);  // lamp
  for (float wx : {-0.15f, 0.15f}) {
    c = Over(c, tyre, Circle(q, {wx, 0.065f}, 0.065f) < 0);
    c = Over(c, {0.75f, 0.77f, 0.80f, 1}, Circle(q, {wx, 0.065f}, 0.027f) < 0);
  }
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  int size = argc == 3 ? std::atoi(argv[1]) : 0;
  if (size < 8 || size > 1024) {
    std::fprintf(stderr, "usage: kelvora-icon SIZE OUT.png  (SIZE in pixels, 8 to 1024)\n");
    return 2;
  }
  kel::Bitmap bitmap(size, size, kel::Color::Clear());
  constexpr int kSamples = 4;  // per side, for smooth edges
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      float r = 0, g = 0, b = 0, a = 0;
      for (int sy = 0; sy < kSamples; ++sy) {
        for (int sx = 0; sx < kSamples; ++sx) {
          P p{(static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples) / static_cast<float>(size),
              (static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples) / static_cast<float>(size)};
          kel::Color c = Shade(p);
          r += c.r * c.a, g += c.g * c.a, b += c.b * c.a, a += c.a;
        }
      }
      kel::Color out = a > 0 ? kel::Color{r / a, g / a, b / a, a / (kSamples * kSamples)} : kel::Color::Clear();
      bitmap.SetPixel(x, y, out);
    }
  }
  return bitmap.Save(argv[2]) ? 0 : 1;
}
