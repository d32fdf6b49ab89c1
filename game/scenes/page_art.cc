// Page pictures. They are laid out with y up, as the pages are; the painter draws with y down,
// so every shape goes through Pen, which turns it over.
#include "game/scenes/page_art.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <mutex>
#include <utility>

#include "engine/core/context.h"
#include "game/art/picture.h"

namespace kelvora::art {
namespace {

using kel::Color;
using kel::Vector2;

Color Scaled(Color c, float k) { return {std::min(1.f, c.r * k), std::min(1.f, c.g * k), std::min(1.f, c.b * k), c.a}; }
Color WithAlpha(Color c, float a) { return {c.r, c.g, c.b, a}; }

class Pen {
 public:
  explicit Pen(Picture& picture) : picture_(picture), h_(static_cast<float>(picture.Height())) {}

  /// A rounded rectangle (lower-left corner x, y) in a vertical gradient, with an inner rim.
  void RoundedRect(float x, float y, float w, float hgt, float r, Color top, Color bottom, float rim = 0,
                   Color rimColor = {}) {
    r = std::min({r, w / 2, hgt / 2});
    Shape box = RoundBox(x + w / 2, h_ - (y + hgt / 2), w / 2, hgt / 2, r);
    picture_.FillVertical(box, top, bottom, h_ - (y + hgt), h_ - y);
    if (rim > 0) picture_.Fill(Ring(Offset(box, -rim / 2), rim / 2), rimColor);
  }
  void Polygon(std::vector<Vector2> corners, Color top, Color bottom) {
    float lo = corners[0].y, hi = lo;
    for (Vector2& p : corners) {
      lo = std::min(lo, p.y), hi = std::max(hi, p.y);
      p.y = h_ - p.y;
    }
    picture_.FillVertical(art::Polygon(std::move(corners)), top, bottom, h_ - hi, h_ - lo);
  }
  void Polygon(std::vector<Vector2> corners, Color c) { Polygon(std::move(corners), c, c); }
  void Circle(Vector2 c, float r, Color color) { picture_.Fill(art::Circle(c.x, h_ - c.y, r), color); }
  void Line(Vector2 a, Vector2 b, float width, Color color) {
    picture_.Fill(Segment({a.x, h_ - a.y}, {b.x, h_ - b.y}, width / 2), color);
  }
  /// A five-pointed star around `c`, its first tip up.
  void Star(Vector2 c, float outer, float inner, Color top, Color bottom) {
    std::vector<Vector2> corners = StarPoints(c.x, h_ - c.y, outer, inner);
    for (Vector2& p : corners) p.y = h_ - p.y;  // Polygon turns them over again
    Polygon(std::move(corners), top, bottom);
  }

 private:
  Picture& picture_;
  float h_;
};

constexpr float kPi = 3.14159265f;

// The cards drawn so far this run, by height.
struct DrawnCards {
  std::mutex lock;
  std::map<int, std::shared_ptr<kel::Sprite>> byHeight;
};

}  // namespace

std::shared_ptr<kel::Sprite> DamageDial(int width, int height) {
  return PaintedSprite(width, height, "Damage Dial", [=](Picture& picture) {
    Pen p(picture);
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    const Vector2 hub{w / 2, h * 0.1f};
    const float outer = std::min(w / 2 - 4, h * 0.86f), band = outer * 0.2f;
    // The dark half face, then the coloured band in short steps from green to red.
    std::vector<Vector2> face;
    for (int i = 0; i <= 48; ++i) {
      const float a = kPi * static_cast<float>(i) / 48;
      face.push_back({hub.x + std::cos(a) * (outer + 3), hub.y + std::sin(a) * (outer + 3)});
    }
    p.Polygon(std::move(face), {0.08f, 0.12f, 0.24f, 0.96f}, {0.03f, 0.05f, 0.12f, 0.96f});
    constexpr int kSteps = 60;
    for (int i = 0; i < kSteps; ++i) {
      const float t0 = static_cast<float>(i) / kSteps, t1 = static_cast<float>(i + 1) / kSteps;
      const float a0 = kPi * (1 - t0), a1 = kPi * (1 - t1);
      const float mid = (t0 + t1) / 2;
      const Color c = mid < 0.5f ? Color{0.2f + 1.5f * mid, 0.78f, 0.25f, 1} : Color{0.95f, 0.78f - 1.2f * (mid - 0.5f), 0.2f, 1};
      const float r0 = outer - band, r1 = outer - 2;
      p.Polygon({{hub.x + std::cos(a0) * r0, hub.y + std::sin(a0) * r0}, {hub.x + std::cos(a0) * r1, hub.y + std::sin(a0) * r1},
                 {hub.x + std::cos(a1) * r1, hub.y + std::sin(a1) * r1}, {hub.x + std::cos(a1) * r0, hub.y + std::sin(a1) * r0}},
                c);
    }
    for (int i = 0; i <= 10; ++i) {
      const float a = kPi * (1 - static_cast<float>(i) / 10);
      const float r0 = outer - band - (i % 5 == 0 ? 16 : 9), r1 = outer - band - 3;
      p.Line({hub.x + std::cos(a) * r0, hub.y + std::sin(a) * r0}, {hub.x + std::cos(a) * r1, hub.y + std::sin(a) * r1},
             i % 5 == 0 ? 4.f : 2.5f, {0.85f, 0.9f, 1.f, 0.9f});
    }
  });
}

std::shared_ptr<kel::Sprite> Needle(int width, int height) {
  return PaintedSprite(width, height, "Needle", [=](Picture& picture) {
    Pen p(picture);
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    const Vector2 hub{w / 2, h / 2};
    p.Polygon({{hub.x - w * 0.16f, hub.y}, {hub.x, h - 3}, {hub.x + w * 0.16f, hub.y}}, {1.f, 0.95f, 0.9f, 1}, {0.9f, 0.3f, 0.2f, 1});
    p.Circle(hub, w * 0.3f, {0.15f, 0.17f, 0.24f, 1});
    p.Circle(hub, w * 0.2f, {0.85f, 0.88f, 0.95f, 1});
  });
}

std::shared_ptr<kel::Sprite> TitleStars(int width, int height) {
  return PaintedSprite(width, height, "Title Stars", [=](Picture& picture) {
    Pen p(picture);
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    // Rays of light behind the middle star.
    const Vector2 c{w / 2, h * 0.42f};
    for (int i = 0; i < 16; ++i) {
      const float a = static_cast<float>(i) * kPi / 8, b = a + kPi / 20;
      const float r = std::min(w, h * 2) * 0.5f;
      p.Polygon({c, {c.x + std::cos(a) * r, c.y + std::sin(a) * r}, {c.x + std::cos(b) * r, c.y + std::sin(b) * r}},
                {1.f, 0.9f, 0.5f, 0.16f});
    }
    const float big = h * 0.42f, small = h * 0.3f;
    const struct {
      Vector2 at;
      float r;
    } stars[] = {{{w / 2 - big * 1.9f, h * 0.34f}, small}, {{w / 2 + big * 1.9f, h * 0.34f}, small}, {{w / 2, h * 0.5f}, big}};
    for (const auto& s : stars) {
      p.Star(s.at, s.r, s.r * 0.48f, {0.7f, 0.35f, 0.02f, 1}, {0.7f, 0.35f, 0.02f, 1});
      p.Star(s.at, s.r - 4, (s.r - 4) * 0.48f, {1.0f, 0.95f, 0.5f, 1}, {1.0f, 0.62f, 0.1f, 1});
      p.Star({s.at.x - s.r * 0.08f, s.at.y + s.r * 0.12f}, s.r * 0.34f, s.r * 0.16f, {1, 1, 1, 0.5f}, {1, 1, 1, 0.5f});
    }
  });
}

std::shared_ptr<kel::Sprite> PhotoSlot(int width, int height) {
  return PaintedSprite(width, height, "Photo Slot", [=](Picture& picture) {
    Pen p(picture);
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    p.RoundedRect(0, 0, w, h, 10, {0.10f, 0.14f, 0.26f, 1}, {0.04f, 0.06f, 0.13f, 1}, 3, {0.55f, 0.8f, 1.f, 0.7f});
    // A camera mark in the middle.
    const Vector2 c{w / 2, h / 2};
    p.RoundedRect(c.x - 40, c.y - 26, 80, 52, 8, {0.3f, 0.38f, 0.55f, 1}, {0.22f, 0.28f, 0.42f, 1});
    p.RoundedRect(c.x - 16, c.y + 22, 32, 12, 4, {0.3f, 0.38f, 0.55f, 1}, {0.3f, 0.38f, 0.55f, 1});
    p.Circle(c, 17, {0.1f, 0.14f, 0.26f, 1});
    p.Circle(c, 11, {0.4f, 0.5f, 0.7f, 1});
  });
}

namespace {

// The card's edges hold its round corners and the ends of its rims and sheen; every column
// between them is the same, so the picture is painted this wide and drawn sliced.
constexpr int kCardEdge = 40, kCardMiddle = 8;

std::shared_ptr<kel::Sprite> DrawCard(int height) {
  // The menu's dialog panel, drawn at this card's own height so its fill and sheen fall as
  // they would on a whole picture.
  constexpr int width = 2 * kCardEdge + kCardMiddle;
  auto sprite = PaintedSprite(width, height, "Card", [=](Picture& picture) {
    Pen p(picture);
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    p.RoundedRect(8, 8, w - 16, h - 16, 22, {0.14f, 0.24f, 0.46f, 0.97f}, {0.05f, 0.09f, 0.21f, 0.97f}, 3,
                  {0.55f, 0.8f, 1.f, 0.9f});
    p.RoundedRect(14, 14, w - 28, h - 28, 16, {0.55f, 0.8f, 1.f, 0.f}, {0.55f, 0.8f, 1.f, 0.f}, 1, {0.55f, 0.8f, 1.f, 0.3f});
    // A soft sheen over the upper part, as a lit glass panel has.
    p.RoundedRect(16, h - 90, w - 32, 74, 18, {1, 1, 1, 0.10f}, {1, 1, 1, 0.0f});
  });
  sprite->SetBorder({kCardEdge, 0, kCardEdge, 0});
  return sprite;
}

}  // namespace

std::shared_ptr<kel::Sprite> Card(int height) {
  // Every page has one and a level builds its pages anew at each load: each height is one
  // texture in the run.
  auto& drawn = kel::ContextState<DrawnCards>();
  std::lock_guard hold(drawn.lock);
  std::shared_ptr<kel::Sprite>& card = drawn.byHeight[height];
  if (!card) card = DrawCard(height);
  return card;
}

std::shared_ptr<kel::Sprite> ButtonFace(int width, int height, Color color) {
  return PaintedSprite(width, height, "Button", [=](Picture& picture) {
    Pen p(picture);
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    p.RoundedRect(0, 0, w, h, h / 2, Scaled(color, 1.18f), Scaled(color, 0.78f), 3, Scaled(color, 0.5f));
    // The gloss keeps clear of the round ends, so it never shows past the outline.
    p.RoundedRect(h * 0.32f, h * 0.54f, w - h * 0.64f, h * 0.36f, h * 0.18f, WithAlpha(kel::Color::White(), 0.32f),
                  WithAlpha(kel::Color::White(), 0.04f));
  });
}

std::shared_ptr<kel::Sprite> Star(int size, bool lit) {
  return PaintedSprite(size, size, lit ? "StarLit" : "Star", [=](Picture& picture) {
    Pen p(picture);
    const auto s = static_cast<float>(size);
    const Vector2 c{s / 2, s * 0.48f};
    const float outer = s * 0.48f;
    if (lit) {
      p.Star(c, outer, outer * 0.46f, {0.75f, 0.38f, 0.02f, 1}, {0.75f, 0.38f, 0.02f, 1});
      p.Star(c, outer - 4, (outer - 4) * 0.46f, {1.0f, 0.93f, 0.42f, 1}, {1.0f, 0.62f, 0.10f, 1});
      p.Star({c.x - s * 0.04f, c.y + s * 0.06f}, outer * 0.35f, outer * 0.16f, {1, 1, 1, 0.45f}, {1, 1, 1, 0.45f});
    } else {
      p.Star(c, outer, outer * 0.46f, {0.42f, 0.48f, 0.64f, 1}, {0.42f, 0.48f, 0.64f, 1});
      p.Star(c, outer - 4, (outer - 4) * 0.46f, {0.20f, 0.25f, 0.40f, 1}, {0.11f, 0.14f, 0.26f, 1});
    }
  });
}

std::shared_ptr<kel::Sprite> Badge(int size, Color color) {
  return PaintedSprite(size, size, "Badge", [=](Picture& picture) {
    Pen p(picture);
    const auto s = static_cast<float>(size);
    p.Circle({s / 2, s / 2}, s / 2 - 1, {1, 1, 1, 0.9f});
    p.Circle({s / 2, s / 2}, s / 2 - 4, color);
    p.Circle({s / 2, s * 0.62f}, s * 0.28f, {1, 1, 1, 0.12f});
  });
}

std::shared_ptr<kel::Sprite> Poster(int width, int height) {
  return PaintedSprite(width, height, "Poster", [=](Picture& picture) {
    Pen p(picture);
    const auto w = static_cast<float>(width), h = static_cast<float>(height);
    const float horizon = h * 0.42f;
    // Evening sky, the sun on the horizon, two ranges of hills.
    p.RoundedRect(0, 0, w, h, 18, {0.22f, 0.10f, 0.42f, 1}, {1.0f, 0.52f, 0.24f, 1});
    p.Circle({w * 0.3f, horizon + h * 0.04f}, h * 0.16f, {1.0f, 0.86f, 0.45f, 1});
    p.Polygon({{0, horizon}, {w * 0.12f, horizon + h * 0.18f}, {w * 0.28f, horizon + h * 0.06f}, {w * 0.46f, horizon + h * 0.24f},
               {w * 0.66f, horizon + h * 0.08f}, {w * 0.82f, horizon + h * 0.2f}, {w, horizon + h * 0.05f}, {w, horizon}},
              {0.36f, 0.16f, 0.42f, 1});
    p.Polygon({{0, horizon}, {w * 0.2f, horizon + h * 0.08f}, {w * 0.4f, horizon + h * 0.02f}, {w * 0.6f, horizon + h * 0.1f},
               {w * 0.8f, horizon + h * 0.03f}, {w, horizon + h * 0.09f}, {w, horizon}},
              {0.22f, 0.10f, 0.28f, 1});
    // Ground and the road, with its centre line.
    p.RoundedRect(0, 0, w, horizon, 18, {0.16f, 0.12f, 0.20f, 1}, {0.08f, 0.06f, 0.10f, 1});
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
  });
}

}  // namespace kelvora::art
