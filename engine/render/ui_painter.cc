// The UI's elements as painter polygons. Positions come from the layout's screen corners, so
// what is drawn is exactly what the event system hit-tests.
#include "engine/render/ui_painter.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace kel {
namespace {

// Screen point of normalised rect coordinates (0,0 lower-left … 1,1 upper-right).
struct RectMap {
  Vector2 origin, right, up;
  explicit RectMap(const std::array<Vector2, 4>& c) : origin(c[0]), right(c[3] - c[0]), up(c[1] - c[0]) {}
  Vector2 At(Vector2 n) const { return origin + right * n.x + up * n.y; }
};

Vector2 Uv(const Rect& uv, Vector2 n) { return {uv.x + uv.width * n.x, uv.y + uv.height * n.y}; }

void PaintRectPart(Painter& p, const RectMap& map, Rect part, Color color, const std::shared_ptr<const Texture>& tex, Rect uv) {
  if (part.width <= 0 || part.height <= 0) return;
  const Vector2 n[4] = {{part.x, part.y}, {part.XMax(), part.y}, {part.XMax(), part.YMax()}, {part.x, part.YMax()}};
  PaintVertex v[4];
  for (int i = 0; i < 4; ++i) v[i] = {map.At(n[i]), Uv(uv, n[i])};
  p.DrawPolygon(v, color, tex);
}

// Nine parts: the sprite's edges at their texel size (both of a pair shrunk alike where the rect
// is narrower than the two), the middle stretched between them. The middle's texture range
// stops half a texel short of the edges, so that filtering never blends an edge's texels into it.
void PaintSliced(Painter& p, const RectMap& map, const Rect& local, const Sprite& sprite, Rect uv, Color color,
                 const std::shared_ptr<const Texture>& tex) {
  const Sprite::Border& b = sprite.GetBorder();
  const Rect texels = sprite.TextureRect();
  struct Cuts {
    float at[4];           // part boundaries in the rect, 0 … 1
    float from[3], to[3];  // each part's range in the sprite, 0 … 1
  };
  auto cut = [](float size, float texelSize, float low, float high) {
    Cuts c{};
    const float fit = std::min(1.f, size / std::max(low + high, 1e-6f));
    c.at[0] = 0, c.at[1] = low * fit / size, c.at[2] = 1 - high * fit / size, c.at[3] = 1;
    if (texelSize <= 0) texelSize = 1;
    const float inset = std::clamp((texelSize - low - high) / 2, 0.f, 0.5f);
    c.from[0] = 0, c.to[0] = low / texelSize;
    c.from[1] = (low + inset) / texelSize, c.to[1] = 1 - (high + inset) / texelSize;
    c.from[2] = 1 - high / texelSize, c.to[2] = 1;
    return c;
  };
  const Cuts x = cut(local.width, texels.width, b.left, b.right), y = cut(local.height, texels.height, b.bottom, b.top);
  for (int j = 0; j < 3; ++j)
    for (int i = 0; i < 3; ++i) {
      if (x.at[i + 1] <= x.at[i] || y.at[j + 1] <= y.at[j]) continue;
      const Vector2 n[4] = {{x.at[i], y.at[j]}, {x.at[i + 1], y.at[j]}, {x.at[i + 1], y.at[j + 1]}, {x.at[i], y.at[j + 1]}};
      const Vector2 t[4] = {{x.from[i], y.from[j]}, {x.to[i], y.from[j]}, {x.to[i], y.to[j]}, {x.from[i], y.to[j]}};
      PaintVertex v[4];
      for (int k = 0; k < 4; ++k) v[k] = {map.At(n[k]), Uv(uv, t[k])};
      p.DrawPolygon(v, color, tex);
    }
}

void PaintImage(Painter& p, const Image& img, const RectTransform& rt, Color color) {
  RectMap map(rt.ScreenCorners());
  std::shared_ptr<const Texture> tex = img.sprite ? img.sprite->GetTexture() : nullptr;
  Rect uv = img.sprite ? img.sprite->UvRect() : Rect{0, 0, 1, 1};
  Rect local = rt.LocalRect();
  if (local.width <= 0 || local.height <= 0) return;
  if (img.type == Image::Type::Sliced && img.sprite) {
    PaintSliced(p, map, local, *img.sprite, uv, color, tex);
    return;
  }
  bool radial = img.type == Image::Type::Filled && img.fillMethod != Image::FillMethod::Horizontal &&
                img.fillMethod != Image::FillMethod::Vertical;
  if (radial) {
    auto fan = RadialFillPolygon(img.fillMethod, img.fillOrigin, img.fillClockwise, img.FillAmount());
    std::vector<PaintVertex> v;
    v.reserve(fan.size());
    for (Vector2 n : fan) v.push_back({map.At(n), Uv(uv, n)});
    p.DrawPolygon(v, color, tex);
    return;
  }
  Rect visible = img.VisibleLocalRect();
  Rect part{(visible.x - local.x) / local.width, (visible.y - local.y) / local.height, visible.width / local.width,
            visible.height / local.height};
  if (img.preserveAspect && img.sprite && img.type == Image::Type::Simple) {
    Rect sr = img.sprite->TextureRect();
    if (sr.width > 0 && sr.height > 0) {
      float spriteAspect = sr.width / sr.height, rectAspect = local.width / local.height;
      if (spriteAspect > rectAspect) {
        float h = rectAspect / spriteAspect;
        part = {0, (1 - h) / 2, 1, h};
      } else {
        float w = spriteAspect / rectAspect;
        part = {(1 - w) / 2, 0, w, 1};
      }
      PaintRectPart(p, map, part, color, tex, uv);  // the whole picture in the fitted part
      return;
    }
  }
  // The texture follows the visible part, so a fill cuts the picture rather than squeezing it.
  PaintRectPart(p, map, part, color, tex, uv);
}

// With a backdrop, the parent's rect (under the glow, which shows only within it); else the
// glow's own rect. Each corner's texture coordinate is its place in the glow's ellipse.
void PaintRadialGlow(Painter& p, const RadialGlow& glow, const RectTransform& rt, Color color) {
  const Rect local = rt.LocalRect();
  if (local.width <= 0 || local.height <= 0) return;
  const RectMap map(rt.ScreenCorners());
  const Color tint = glow.Tint();
  const Color back{glow.backdrop.r * tint.r, glow.backdrop.g * tint.g, glow.backdrop.b * tint.b, glow.backdrop.a * tint.a};
  const RectTransform* parent = nullptr;
  if (back.a > 0)
    if (Transform* up = rt.transform().Parent()) parent = up->gameObject().GetComponent<RectTransform>();
  const float det = map.right.x * map.up.y - map.right.y * map.up.x;
  if (std::fabs(det) < 1e-6f) return;
  const Vector2 centre = map.At({0.5f, 0.5f});
  PaintVertex v[4];
  const std::array<Vector2, 4>& corners = parent ? parent->ScreenCorners() : rt.ScreenCorners();
  for (int i = 0; i < 4; ++i) {
    const Vector2 d = corners[static_cast<std::size_t>(i)] - centre;
    // d = right * x + up * y, with x and y ±0.5 at the glow's rect's edges.
    const float x = (d.x * map.up.y - d.y * map.up.x) / det, y = (map.right.x * d.y - map.right.y * d.x) / det;
    v[i] = {corners[static_cast<std::size_t>(i)], {2 * x, 2 * y}};
  }
  p.DrawGlow(v, color, parent ? back : Color{0, 0, 0, 0});
}

void PaintRawImage(Painter& p, const RawImage& raw, const RectTransform& rt, Color color) {
  RectMap map(rt.ScreenCorners());
  PaintRectPart(p, map, {0, 0, 1, 1}, color, raw.texture, raw.uvRect);
}

void PaintText(Painter& p, const Text& text, const RectTransform& rt, Color color) {
  if (text.text.empty()) return;
  Rect box = rt.ScreenRect();
  Rect local = rt.LocalRect();
  float scale = local.height > 0 ? box.height / local.height : 1.f;
  static constexpr HorizontalAlign kH[] = {HorizontalAlign::Left, HorizontalAlign::Center, HorizontalAlign::Right};
  static constexpr VerticalAlign kV[] = {VerticalAlign::Top, VerticalAlign::Middle, VerticalAlign::Bottom};
  auto a = static_cast<int>(text.alignment);
  const PixelRect rect{box.x, box.y, box.width, box.height};
  float pixelSize = static_cast<float>(text.fontSize) * scale;
  if (text.bestFit)  // a text too long for its rect (another language's) shrinks until it fits
    pixelSize = static_cast<float>(p.FitTextSize(text.text, rect, static_cast<int>(std::lround(pixelSize)),
                                                 static_cast<int>(std::lround(static_cast<float>(text.bestFitMinSize) * scale))));
  p.DrawText(text.text, rect, pixelSize, color, kH[a % 3], kV[a / 3]);
}

}  // namespace

std::vector<Vector2> RadialFillPolygon(Image::FillMethod method, int origin, bool clockwise, float amount) {
  amount = mathf::Clamp01(amount);
  if (amount <= 0) return {};
  origin = ((origin % 4) + 4) % 4;
  Vector2 centre;
  float startDeg = 0, sweepDeg = 0;
  // Sides by origin: 0 bottom, 1 right, 2 top, 3 left (inward normals below).
  static constexpr float kInward[] = {90, 180, 270, 0};
  static constexpr Vector2 kSideMid[] = {{0.5f, 0}, {1, 0.5f}, {0.5f, 1}, {0, 0.5f}};
  float dir = clockwise ? -1.f : 1.f;  // clockwise turns toward smaller angles (y up)
  switch (method) {
    case Image::FillMethod::Radial360:
      centre = {0.5f, 0.5f};
      startDeg = kInward[origin] + 180;  // pointing at the origin's side
      sweepDeg = 360;
      break;
    case Image::FillMethod::Radial180:
      centre = kSideMid[origin];
      startDeg = kInward[origin] - dir * 90;
      sweepDeg = 180;
      break;
    default: {  // Radial90, from a corner: bottom-left, top-left, top-right, bottom-right
      static constexpr Vector2 kCorner[] = {{0, 0}, {0, 1}, {1, 1}, {1, 0}};
      static constexpr float kDiagonal[] = {45, -45, 225, 135};
      centre = kCorner[origin];
      startDeg = kDiagonal[origin] - dir * 45;
      sweepDeg = 90;
      break;
    }
  }
  // Where a ray from the centre leaves the unit square.
  auto edge = [&](float deg) {
    float a = deg * mathf::kDeg2Rad;
    Vector2 d{std::cos(a), std::sin(a)};
    float t = 1e9f;
    if (d.x > 1e-6f) t = std::min(t, (1 - centre.x) / d.x);
    if (d.x < -1e-6f) t = std::min(t, -centre.x / d.x);
    if (d.y > 1e-6f) t = std::min(t, (1 - centre.y) / d.y);
    if (d.y < -1e-6f) t = std::min(t, -centre.y / d.y);
    return Vector2{mathf::Clamp01(centre.x + d.x * t), mathf::Clamp01(centre.y + d.y * t)};
  };
  std::vector<Vector2> fan{centre};
  const float end = sweepDeg * amount;
  // Straight edges between samples, so samples at the square's corners keep it exact.
  std::vector<float> steps{0, end};
  for (Vector2 corner : {Vector2{0, 0}, Vector2{1, 0}, Vector2{1, 1}, Vector2{0, 1}}) {
    Vector2 d = corner - centre;
    if (d.Magnitude() < 1e-6f) continue;  // the fan's own centre
    float c = std::atan2(d.y, d.x) * mathf::kRad2Deg;
    float offset = std::fmod(dir * (c - startDeg) + 720.f, 360.f);
    if (offset > 0 && offset < end) steps.push_back(offset);
  }
  std::sort(steps.begin(), steps.end());
  for (float s : steps) fan.push_back(edge(startDeg + dir * s));
  return fan;
}

void PaintUi(Painter& p, const std::vector<DrawItem>& items) {
  for (const DrawItem& item : items) {
    Graphic* g = item.graphic.Get();
    if (!g || !g->IsActiveAndEnabled()) continue;
    RectTransform* rt = g->GetRectTransform();
    if (!rt) continue;
    Color color = g->FinalColor();
    if (color.a <= 0) continue;
    bool clipped = rt->HasClip();
    if (clipped) {
      Rect c = rt->ClipRect();
      if (c.width <= 0 || c.height <= 0) continue;
      p.PushClip({c.x, c.y, c.width, c.height});
    }
    if (auto* img = dynamic_cast<Image*>(g))
      PaintImage(p, *img, *rt, color);
    else if (auto* glow = dynamic_cast<RadialGlow*>(g))
      PaintRadialGlow(p, *glow, *rt, color);
    else if (auto* raw = dynamic_cast<RawImage*>(g))
      PaintRawImage(p, *raw, *rt, color);
    else if (auto* text = dynamic_cast<Text*>(g))
      PaintText(p, *text, *rt, color);
    if (clipped) p.PopClip();
  }
}

}  // namespace kel
