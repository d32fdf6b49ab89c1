// Page pictures: shapes with smooth edges blended into an RGBA picture, then made a sprite.
#include "game/scenes/page_art.h"

#include <algorithm>
#include <cmath>

namespace kelvora::art {
namespace {

using kel::Color;
using kel::Vector2;

Color Scaled(Color c, float k) {
  return {std::min(1.f, c.r * k), std::min(1.f, c.g * k), std::min(1.f, c.b * k), c.a};
}

Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

// Even-odd rule, so any outline (a star's, a car's) fills as drawn.
bool Inside(const std::vector<Vector2>& poly, float x, float y) {
  bool inside = false;
  for (std::size_t i = 0, j = poly.size() - 1; i < poly.size(); j = i++) {
    const Vector2 a = poly[i], b = poly[j];
    if ((a.y > y) != (b.y > y) && x < (b.x - a.x) * (y - a.y) / (b.y - a.y) + a.x) inside = !inside;
  }
  return inside;
}

float SegmentDistance(Vector2 p, Vector2 a, Vector2 b) {
  const Vector2 ab = b - a, ap = p - a;
  const float len2 = ab.x * ab.x + ab.y * ab.y;
  const float t = len2 > 0 ? std::clamp((ap.x * ab.x + ap.y * ab.y) / len2, 0.f, 1.f) : 0.f;
  const Vector2 d = ap - ab * t;
  return std::sqrt(d.x * d.x + d.y * d.y);
}

}  // namespace

Picture::Picture(int width, int height)
    : width_(std::max(1, width)), height_(std::max(1, height)),
      pixels_(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4, 0.f) {}

void Picture::Blend(int x, int y, Color c, float coverage) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  const float a = std::clamp(c.a * coverage, 0.f, 1.f);
  if (a <= 0) return;
  float* p = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4];
  const float outA = a + p[3] * (1 - a);
  p[0] = (c.r * a + p[0] * p[3] * (1 - a)) / outA;
  p[1] = (c.g * a + p[1] * p[3] * (1 - a)) / outA;
  p[2] = (c.b * a + p[2] * p[3] * (1 - a)) / outA;
  p[3] = outA;
}

void Picture::RoundedRect(kel::Rect r, float radius, Color top, Color bottom, float border, Color borderColor) {
  radius = std::min({radius, r.width / 2, r.height / 2});
  const Vector2 centre = r.Center(), half{r.width / 2 - radius, r.height / 2 - radius};
  const int x0 = static_cast<int>(std::floor(r.x)), x1 = static_cast<int>(std::ceil(r.XMax()));
  const int y0 = static_cast<int>(std::floor(r.y)), y1 = static_cast<int>(std::ceil(r.YMax()));
  for (int y = y0; y < y1; ++y) {
    const float t = std::clamp((static_cast<float>(y) + 0.5f - r.y) / r.height, 0.f, 1.f);
    const Color fill = Color::Lerp(bottom, top, t);
    for (int x = x0; x < x1; ++x) {
      // Signed distance to the rounded outline: negative inside.
      const float qx = std::abs(static_cast<float>(x) + 0.5f - centre.x) - half.x;
      const float qy = std::abs(static_cast<float>(y) + 0.5f - centre.y) - half.y;
      const float outside = std::hypot(std::max(qx, 0.f), std::max(qy, 0.f));
      const float d = outside + std::min(std::max(qx, qy), 0.f) - radius;
      const float coverage = std::clamp(0.5f - d, 0.f, 1.f);
      if (coverage <= 0) continue;
      Color c = fill;
      if (border > 0) c = Color::Lerp(borderColor, fill, std::clamp(-(d + border) + 0.5f, 0.f, 1.f));
      Blend(x, y, c, coverage);
    }
  }
}

void Picture::Polygon(const std::vector<Vector2>& corners, Color color) { Polygon(corners, color, color); }

void Picture::Polygon(const std::vector<Vector2>& corners, Color top, Color bottom) {
  if (corners.size() < 3) return;
  float minX = corners[0].x, maxX = minX, minY = corners[0].y, maxY = minY;
  for (Vector2 p : corners) {
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  constexpr int kSamples = 4;  // per axis: 16 samples a pixel smooth the edges
  for (int y = static_cast<int>(std::floor(minY)); y < static_cast<int>(std::ceil(maxY)); ++y) {
    const float t = maxY > minY ? std::clamp((static_cast<float>(y) + 0.5f - minY) / (maxY - minY), 0.f, 1.f) : 0.f;
    const Color c = Color::Lerp(bottom, top, t);
    for (int x = static_cast<int>(std::floor(minX)); x < static_cast<int>(std::ceil(maxX)); ++x) {
      int hits = 0;
      for (int sy = 0; sy < kSamples; ++sy)
        for (int sx = 0; sx < kSamples; ++sx)
          hits += Inside(corners, static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / kSamples,
                         static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / kSamples);
      if (hits) Blend(x, y, c, static_cast<float>(hits) / (kSamples * kSamples));
    }
  }
}

void Picture::Circle(Vector2 centre, float radius, Color color) {
  for (int y = static_cast<int>(centre.y - radius - 1); y <= static_cast<int>(centre.y + radius + 1); ++y)
    for (int x = static_cast<int>(centre.x - radius - 1); x <= static_cast<int>(centre.x + radius + 1); ++x) {
      const float d = std::hypot(static_cast<float>(x) + 0.5f - centre.x, static_cast<float>(y) + 0.5f - centre.y) - radius;
      Blend(x, y, color, std::clamp(0.5f - d, 0.f, 1.f));
    }
}

void Picture::Line(Vector2 from, Vector2 to, float width, Color color) {
  const float r = width / 2;
  const int x0 = static_cast<int>(std::min(from.x, to.x) - r - 1), x1 = static_cast<int>(std::max(from.x, to.x) + r + 1);
  const int y0 = static_cast<int>(std::min(from.y, to.y) - r - 1), y1 = static_cast<int>(std::max(from.y, to.y) + r + 1);
  for (int y = y0; y <= y1; ++y)
    for (int x = x0; x <= x1; ++x) {
      const float d = SegmentDistance({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}, from, to) - r;
      Blend(x, y, color, std::clamp(0.5f - d, 0.f, 1.f));
    }
}

std::shared_ptr<kel::Sprite> Picture::ToSprite(std::string name) const {
  std::vector<std::uint8_t> rgba(pixels_.size());
  for (std::size_t i = 0; i < pixels_.size(); ++i)
    rgba[i] = static_cast<std::uint8_t>(std::lround(std::clamp(pixels_[i], 0.f, 1.f) * 255.f));
  auto texture = std::make_shared<kel::Texture>(width_, height_, std::move(rgba), name);
  return std::make_shared<kel::Sprite>(
      std::move(texture), kel::Rect{0, 0, static_cast<float>(width_), static_cast<float>(height_)}, Vector2{0.5f, 0.5f},
      std::move(name));
}

std::vector<Vector2> StarCorners(Vector2 centre, float outer, float inner) {
  std::vector<Vector2> corners;
  for (int i = 0; i < 10; ++i) {
    const float angle = kel::mathf::kPi / 2 + static_cast<float>(i) * kel::mathf::kPi / 5;  // first point straight up
    const float r = i % 2 == 0 ? outer : inner;
    corners.push_back({centre.x + r * std::cos(angle), centre.y + r * std::sin(angle)});
  }
  return corners;
}

std::shared_ptr<kel::Sprite> Card(int width, int height) {
  Picture p(width, height);
  const auto w = static_cast<float>(width), h = static_cast<float>(height);
  p.RoundedRect({0, 0, w, h}, 30, {0.17f, 0.26f, 0.50f, 1}, {0.06f, 0.09f, 0.21f, 1}, 6, kGold);
  // A soft sheen over the upper part, as a lit glass panel has.
  p.RoundedRect({10, h * 0.5f, w - 20, h * 0.5f - 10}, 24, {1, 1, 1, 0.10f}, {1, 1, 1, 0.0f});
  return p.ToSprite("Card");
}

std::shared_ptr<kel::Sprite> Ribbon(int width, int height) {
  Picture p(width, height);
  const auto w = static_cast<float>(width), h = static_cast<float>(height);
  const Color fold{0.62f, 0.22f, 0.05f, 1};
  // The folded tails behind the band's ends.
  p.Polygon({{0, h * 0.12f}, {h * 0.7f, h * 0.12f}, {h * 0.7f, h * 0.78f}, {0, h * 0.78f}, {h * 0.28f, h * 0.45f}}, fold);
  p.Polygon({{w, h * 0.12f}, {w - h * 0.28f, h * 0.45f}, {w, h * 0.78f}, {w - h * 0.7f, h * 0.78f}, {w - h * 0.7f, h * 0.12f}},
            fold);
  p.RoundedRect({h * 0.45f, h * 0.2f, w - h * 0.9f, h * 0.8f}, 14, {1.0f, 0.66f, 0.18f, 1}, {0.90f, 0.36f, 0.08f, 1}, 4,
                {0.55f, 0.18f, 0.03f, 1});
  p.RoundedRect({h * 0.45f + 8, h * 0.6f, w - h * 0.9f - 16, h * 0.34f}, 10, {1, 1, 1, 0.22f}, {1, 1, 1, 0.02f});
  return p.ToSprite("Ribbon");
}

std::shared_ptr<kel::Sprite> ButtonFace(int width, int height, Color color) {
  Picture p(width, height);
  const auto w = static_cast<float>(width), h = static_cast<float>(height);
  p.RoundedRect({0, 0, w, h}, h / 2, Scaled(color, 1.18f), Scaled(color, 0.78f), 3, Scaled(color, 0.5f));
  // The gloss keeps clear of the round ends, so it never shows past the outline.
  p.RoundedRect({h * 0.32f, h * 0.54f, w - h * 0.64f, h * 0.36f}, h * 0.18f, WithAlpha(kel::Color::White(), 0.32f),
                WithAlpha(kel::Color::White(), 0.04f));
  return p.ToSprite("Button");
}

std::shared_ptr<kel::Sprite> Star(int size, bool lit) {
  Picture p(size, size);
  const auto s = static_cast<float>(size);
  const Vector2 c{s / 2, s * 0.48f};
  const float outer = s * 0.48f;
  if (lit) {
    p.Polygon(StarCorners(c, outer, outer * 0.46f), {0.75f, 0.38f, 0.02f, 1}, {0.75f, 0.38f, 0.02f, 1});
    p.Polygon(StarCorners(c, outer - 4, (outer - 4) * 0.46f), {1.0f, 0.93f, 0.42f, 1}, {1.0f, 0.62f, 0.10f, 1});
    p.Polygon(StarCorners({c.x - s * 0.04f, c.y + s * 0.06f}, outer * 0.35f, outer * 0.16f), {1, 1, 1, 0.45f});
  } else {
    p.Polygon(StarCorners(c, outer, outer * 0.46f), {0.42f, 0.48f, 0.64f, 1});
    p.Polygon(StarCorners(c, outer - 4, (outer - 4) * 0.46f), {0.20f, 0.25f, 0.40f, 1}, {0.11f, 0.14f, 0.26f, 1});
  }
  return p.ToSprite(lit ? "StarLit" : "Star");
}

std::shared_ptr<kel::Sprite> CloseButton(int size) {
  Picture p(size, size);
  const auto s = static_cast<float>(size);
  p.Circle({s / 2, s / 2}, s / 2 - 1, kel::Color::White());
  p.Circle({s / 2, s / 2}, s / 2 - 5, kRed);
  const float k = s * 0.22f;
  p.Line({s / 2 - k, s / 2 - k}, {s / 2 + k, s / 2 + k}, s * 0.12f, kel::Color::White());
  p.Line({s / 2 - k, s / 2 + k}, {s / 2 + k, s / 2 - k}, s * 0.12f, kel::Color::White());
  return p.ToSprite("Close");
}

std::shared_ptr<kel::Sprite> Badge(int size, Color color) {
  Picture p(size, size);
  const auto s = static_cast<float>(size);
  p.Circle({s / 2, s / 2}, s / 2 - 1, {1, 1, 1, 0.9f});
  p.Circle({s / 2, s / 2}, s / 2 - 4, color);
  p.Circle({s / 2, s * 0.62f}, s * 0.28f, {1, 1, 1, 0.12f});
  return p.ToSprite("Badge");
}

std::shared_ptr<kel::Sprite> Poster(int width, int height) {
  Picture p(width, height);
  const auto w = static_cast<float>(width), h = static_cast<float>(height);
  const float horizon = h * 0.42f;
  // Evening sky, the sun on the horizon, two ranges of hills.
  p.RoundedRect({0, 0, w, h}, 18, {0.22f, 0.10f, 0.42f, 1}, {1.0f, 0.52f, 0.24f, 1});
  p.Circle({w * 0.3f, horizon + h * 0.04f}, h * 0.16f, {1.0f, 0.86f, 0.45f, 1});
  p.Polygon({{0, horizon}, {w * 0.12f, horizon + h * 0.18f}, {w * 0.28f, horizon + h * 0.06f}, {w * 0.46f, horizon + h * 0.24f},
             {w * 0.66f, horizon + h * 0.08f}, {w * 0.82f, horizon + h * 0.2f}, {w, horizon + h * 0.05f}, {w, horizon}},
            {0.36f, 0.16f, 0.42f, 1});
  p.Polygon({{0, horizon}, {w * 0.2f, horizon + h * 0.08f}, {w * 0.4f, horizon + h * 0.02f}, {w * 0.6f, horizon + h * 0.1f},
             {w * 0.8f, horizon + h * 0.03f}, {w, horizon + h * 0.09f}, {w, horizon}},
            {0.22f, 0.10f, 0.28f, 1});
  // Ground and the road, with its centre line.
  p.RoundedRect({0, 0, w, horizon}, 18, {0.16f, 0.12f, 0.20f, 1}, {0.08f, 0.06f, 0.10f, 1});
  p.Polygon({{0, h * 0.06f}, {w, h * 0.06f}, {w, h * 0.26f}, {0, h * 0.26f}}, {0.30f, 0.30f, 0.34f, 1});
  for (float x = w * 0.03f; x < w; x += w * 0.12f)
    p.Polygon({{x, h * 0.155f}, {x + w * 0.06f, h * 0.155f}, {x + w * 0.06f, h * 0.165f}, {x, h * 0.165f}}, {1, 0.9f, 0.5f, 1});
  // A striped stunt ramp on the right.
  p.Polygon({{w * 0.70f, h * 0.24f}, {w * 0.96f, h * 0.24f}, {w * 0.96f, h * 0.50f}}, {1.0f, 0.74f, 0.16f, 1},
            {0.86f, 0.44f, 0.06f, 1});
  for (float t = 0.2f; t < 1.0f; t += 0.3f)
    p.Line({w * (0.70f + 0.26f * t), h * 0.24f}, {w * (0.70f + 0.26f * t), h * (0.24f + 0.26f * t)}, 4, {0.3f, 0.1f, 0.05f, 0.8f});
  // A red stunt car, side on, heading for the ramp.
  const float cx = w * 0.26f, base = h * 0.2f, cw = w * 0.30f, ch = h * 0.13f;
  p.Polygon({{cx, base + ch * 0.25f}, {cx + cw, base + ch * 0.25f}, {cx + cw, base + ch * 0.7f}, {cx + cw * 0.78f, base + ch * 0.78f},
             {cx + cw * 0.62f, base + ch * 1.3f}, {cx + cw * 0.26f, base + ch * 1.3f}, {cx + cw * 0.12f, base + ch * 0.8f},
             {cx, base + ch * 0.72f}},
            {0.95f, 0.22f, 0.20f, 1}, {0.62f, 0.08f, 0.08f, 1});
  p.Polygon({{cx + cw * 0.3f, base + ch * 0.86f}, {cx + cw * 0.44f, base + ch * 0.86f}, {cx + cw * 0.44f, base + ch * 1.18f},
             {cx + cw * 0.3f, base + ch * 1.18f}, {cx + cw * 0.22f, base + ch * 0.9f}},
            {0.75f, 0.9f, 1.0f, 1});
  p.Polygon({{cx + cw * 0.48f, base + ch * 0.86f}, {cx + cw * 0.72f, base + ch * 0.86f}, {cx + cw * 0.6f, base + ch * 1.18f},
             {cx + cw * 0.48f, base + ch * 1.18f}},
            {0.75f, 0.9f, 1.0f, 1});
  for (float wx : {cx + cw * 0.2f, cx + cw * 0.8f}) {
    p.Circle({wx, base + ch * 0.25f}, ch * 0.32f, {0.06f, 0.06f, 0.08f, 1});
    p.Circle({wx, base + ch * 0.25f}, ch * 0.15f, {0.75f, 0.75f, 0.8f, 1});
  }
  return p.ToSprite("Poster");
}

}  // namespace kelvora::art
