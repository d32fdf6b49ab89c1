// The picture painter: distance-field shapes, coverage, blending and the texture it makes.
#include "game/art/picture.h"

#include <algorithm>
#include <cmath>

namespace kelvora::art {
namespace {

// Paints pictures in code from shapes, where a shape is a function giving the signed distance from
// a point to its edge, negative inside. Small shapes are combined into larger ones, and Cover
// evaluates the result at pixel centres and hands the distance to a fill, gradient or shadow,
// which Blend lays over the earlier paint. Colours stay premultiplied by alpha in a float buffer
// until WriteRgba converts them to bytes. A Picture may hold just a band of rows, which lets
// Painted build a large image piece by piece from the same recipe.
float Clamp01(float v) { return std::clamp(v, 0.f, 1.f); }

}  // namespace

Shape Circle(float cx, float cy, float r) {
  return [=](float x, float y) { return Length(x - cx, y - cy) - r; };
}

Shape RoundBox(float cx, float cy, float hw, float hh, float r) {
  // A radius above a half side would make the inner box negative, so it is limited to the smaller
  // half side.
  r = std::min({r, hw, hh});
  return [=](float x, float y) {
    float qx = std::abs(x - cx) - (hw - r), qy = std::abs(y - cy) - (hh - r);
    float ox = std::max(qx, 0.f), oy = std::max(qy, 0.f);
    // The first term measures outside the inner box, the second inside it. With half sides 20 and
    // 10 and radius 4, a point 23 right of the centre has qx 7 and qy -6, giving 7 + 0 - 4 = 3;
    // the centre gives 0 - 6 - 4 = -10.
    return Length(ox, oy) + std::min(std::max(qx, qy), 0.f) - r;
  };
}

Shape Segment(kel::Vector2 a, kel::Vector2 b, float r) {
  return [=](float x, float y) {
    float px = x - a.x, py = y - a.y, bx = b.x - a.x, by = b.y - a.y;
    float len2 = bx * bx + by * by;
    // h is the nearest point along the line, held between its two ends, which gives the round
    // caps. Equal end points have no direction, so h is 0 and the shape is a disc.
    float h = len2 > 0 ? Clamp01((px * bx + py * by) / len2) : 0.f;
    return Length(px - bx * h, py - by * h) - r;
  };
}

// The size of the result is the distance to the nearest edge. The sign comes from counting the
// edges crossed by a ray from the point: an odd number means inside.
Shape Polygon(std::vector<kel::Vector2> v) {
  return [v = std::move(v)](float x, float y) {
    float d = std::numeric_limits<float>::max();
    bool inside = false;
    for (std::size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
      float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y, wx = x - v[i].x, wy = y - v[i].y;
      float len2 = ex * ex + ey * ey;
      float h = len2 > 0 ? Clamp01((wx * ex + wy * ey) / len2) : 0.f;
      d = std::min(d, Length(wx - ex * h, wy - ey * h));
      // One strict comparison for both ends counts a corner lying on the ray for one side only. It
      // also means the heights differ whenever the division below runs.
      bool a = v[i].y > y, b = v[j].y > y;
      if (a != b && x < (v[j].x - v[i].x) * (y - v[i].y) / (v[j].y - v[i].y) + v[i].x) inside = !inside;
    }
    return inside ? -d : d;
  };
}

Shape Ring(Shape s, float halfWidth) {
  // Folding the distance at the edge leaves a band around the outline, halfWidth to each side; the
  // inside becomes empty.
  return [s = std::move(s), halfWidth](float x, float y) { return std::abs(s(x, y)) - halfWidth; };
}

Shape Union(Shape a, Shape b) {
  return [a = std::move(a), b = std::move(b)](float x, float y) { return std::min(a(x, y), b(x, y)); };
}

Shape Subtract(Shape a, Shape b) {
  // Negating b turns it inside out, so the larger value keeps the points that are in a and outside
  // b.
  return [a = std::move(a), b = std::move(b)](float x, float y) { return std::max(a(x, y), -b(x, y)); };
}

Shape Offset(Shape s, float by) {
  // A positive amount grows the shape and rounds its outer corners; a negative one shrinks it.
  return [s = std::move(s), by](float x, float y) { return s(x, y) - by; };
}

std::vector<kel::Vector2> StarPoints(float cx, float cy, float outer, float inner, int n) {
  std::vector<kel::Vector2> p;
  for (int i = 0; i < 2 * n; ++i) {
    // Five points give ten corners 36 degrees apart, alternating outer and inner. Rows count
    // downwards, so subtracting the cosine puts the first corner straight above the centre.
    float a = static_cast<float>(i) * 3.14159265f / static_cast<float>(n);
    float r = i % 2 == 0 ? outer : inner;
    p.push_back({cx + std::sin(a) * r, cy - std::cos(a) * r});
  }
  return p;
}

Picture::Picture(int width, int height) : Picture(width, height, 0, height) {}

// Rows keep their whole-picture numbers and row0_ is subtracted on access. row1_ and px_ are
// computed from the members before them, so the class must declare them in this order.
Picture::Picture(int width, int height, int firstRow, int endRow)
    : width_(width),
      height_(height),
      row0_(std::clamp(firstRow, 0, height)),
      row1_(std::clamp(endRow, row0_, height)),
      px_(static_cast<std::size_t>(width) * static_cast<std::size_t>(row1_ - row0_) * 4, 0.f) {
  NoClip();
}

void Picture::Clip(float x0, float y0, float x1, float y1) {
  // The box is cut to the picture and to the band, which keeps the pixels visited by Cover inside
  // the buffer.
  cx0_ = std::max(0.f, x0), cy0_ = std::max(static_cast<float>(row0_), y0);
  cx1_ = std::min(static_cast<float>(width_), x1), cy1_ = std::min(static_cast<float>(row1_), y1);
}

void Picture::NoClip() { Clip(0, 0, static_cast<float>(width_), static_cast<float>(height_)); }

void Picture::Blend(int x, int y, kel::Color c, float a) {
  a *= c.a;
  // Only the row is tested; the caller must keep x within the width, as the clip box does for
  // Cover.
  if (a <= 0 || y < row0_ || y >= row1_) return;
  float* p = &px_[(static_cast<std::size_t>(y - row0_) * width_ + x) * 4];
  float keep = 1 - a;
  // Paint goes over what is there, premultiplied: half-transparent red over opaque white gives 1,
  // 0.5, 0.5 with alpha 1.
  p[0] = c.r * a + p[0] * keep;
  p[1] = c.g * a + p[1] * keep;
  p[2] = c.b * a + p[2] * keep;
  p[3] = a + p[3] * keep;
}

// Walks the clip box; a pixel is painted with its coverage (one pixel of smoothing). Rows far
// from the shape are skipped quickly by stepping over the distance the field promises.
template <class Paint>
void Picture::Cover(const Shape& s, float grow, Paint&& paint) {
  int x0 = static_cast<int>(cx0_), x1 = static_cast<int>(std::ceil(cx1_));
  int y0 = static_cast<int>(cy0_), y1 = static_cast<int>(std::ceil(cy1_));
  for (int y = y0; y < y1; ++y) {
    float fy = static_cast<float>(y) + 0.5f;
    for (int x = x0; x < x1;) {
      float fx = static_cast<float>(x) + 0.5f;
      float d = s(fx, fy) - grow;
      if (d > 1.f) {
        // At a distance of 5.6 the next 4 pixels are passed over. This holds only while a shape
        // does not report more than the true distance; one that does would lose parts of its edge.
        // The minimum of 1 keeps the loop moving for distances between 1 and 2.
        x += std::max(1, static_cast<int>(d - 1.f));  // nothing nearer than d: jump ahead
        continue;
      }
      paint(x, y, fx, fy, d);
      ++x;
    }
  }
}

void Picture::Fill(const Shape& s, kel::Color c) {
  // Coverage falls from 1 to 0 across one pixel centred on the edge: a distance of -0.5 paints
  // fully, 0 half and 0.5 nothing.
  Cover(s, 0, [&](int x, int y, float, float, float d) { Blend(x, y, c, Clamp01(0.5f - d)); });
}

void Picture::FillVertical(const Shape& s, kel::Color top, kel::Color bottom, float y0, float y1) {
  Cover(s, 0, [&](int x, int y, float, float fy, float d) {
    // An empty or reversed range gives t = 0, so the whole shape takes the top colour.
    float t = y1 > y0 ? Clamp01((fy - y0) / (y1 - y0)) : 0.f;
    Blend(x, y, kel::Color::Lerp(top, bottom, t), Clamp01(0.5f - d));
  });
}

void Picture::FillWith(const Shape& s, const std::function<kel::Color(float, float)>& paint) {
  Cover(s, 0, [&](int x, int y, float fx, float fy, float d) { Blend(x, y, paint(fx, fy), Clamp01(0.5f - d)); });
}

void Picture::Shadow(const Shape& s, kel::Color c, float softness) {
  Cover(s, softness, [&](int x, int y, float, float, float d) {
    // The fade runs from softness outside the edge to softness inside it. With softness 8, a point
    // 4 outside has t = 4 / 16 = 0.25 and a strength of about 0.16; on the edge it is 0.5.
    // softness is a divisor, so it must be above zero.
    float t = Clamp01(-(d) / (2 * softness));  // d is relative to the grown edge
    Blend(x, y, c, t * t * (3 - 2 * t));
  });
}

// Works on all rows held and ignores the clip box. Colour and alpha are scaled alike, as
// premultiplied values require.
void Picture::Mask(const Shape& s) {
  for (int y = row0_; y < row1_; ++y)
    for (int x = 0; x < width_; ++x) {
      float k = Clamp01(0.5f - s(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f));
      if (k >= 1) continue;
      float* p = &px_[(static_cast<std::size_t>(y - row0_) * width_ + x) * 4];
      for (int i = 0; i < 4; ++i) p[i] *= k;
    }
}

std::vector<std::uint8_t> Picture::ToRgba() const {
  std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
  WriteRgba(rgba);
  return rgba;
}

// The buffer must already have the size of the whole picture; a band writes its own rows and
// leaves the others alone. With height 4, row 0 goes to the last row of the buffer.
void Picture::WriteRgba(std::vector<std::uint8_t>& rgba) const {
  for (int y = row0_; y < row1_; ++y) {
    const float* src = &px_[static_cast<std::size_t>(y - row0_) * width_ * 4];
    std::uint8_t* dst = &rgba[static_cast<std::size_t>(height_ - 1 - y) * width_ * 4];  // bottom row first
    for (int x = 0; x < width_; ++x, src += 4, dst += 4) {
      float a = src[3];
      float inv = a > 0 ? 1.f / a : 0.f;  // back to straight alpha
      // Dividing by alpha undoes the premultiplication: a stored red of 0.5 with alpha 0.5 becomes
      // 255 and 128. Adding 0.5 rounds to the nearest byte.
      for (int k = 0; k < 3; ++k) dst[k] = static_cast<std::uint8_t>(Clamp01(src[k] * inv) * 255.f + 0.5f);
      dst[3] = static_cast<std::uint8_t>(Clamp01(a) * 255.f + 0.5f);
    }
  }
}

std::shared_ptr<kel::Texture> Picture::ToTexture(const std::string& name) const {
  return std::make_shared<kel::Texture>(width_, height_, ToRgba(), name);
}

std::shared_ptr<kel::Sprite> Picture::ToSprite(const std::string& name) const { return kel::Sprite::FromTexture(ToTexture(name)); }

std::shared_ptr<kel::Texture> Painted(int width, int height, std::string name, Recipe recipe, int bandRows) {
  // Painting keeps 16 bytes a pixel while it works: a large picture is painted a band at a time.
  constexpr std::size_t kBandBytes = 1u << 20;
  if (bandRows == kBandAuto)
    bandRows = std::max(16, static_cast<int>(kBandBytes / (static_cast<std::size_t>(std::max(width, 1)) * 16)));
  // The texture receives this function, not finished pixels, so whatever the recipe refers to must
  // stay valid for as long as it can be run.
  kel::Texture::Painter paint = [width, height, bandRows, recipe = std::move(recipe)] {
    std::vector<std::uint8_t> rgba(static_cast<std::size_t>(width) * static_cast<std::size_t>(std::max(height, 0)) * 4);
    // The recipe runs once per band with whole-picture coordinates, so it must paint the same each
    // time or the bands will not join. A bandRows passed in must be positive for the loop to
    // advance.
    for (int row = 0; row < height; row += bandRows) {
      Picture band(width, height, row, std::min(height, row + bandRows));
      recipe(band);
      band.WriteRgba(rgba);
    }
    return rgba;
  };
  return std::make_shared<kel::Texture>(width, height, std::move(paint), std::move(name));
}

std::shared_ptr<kel::Sprite> PaintedSprite(int width, int height, std::string name, Recipe recipe, int bandRows) {
  return kel::Sprite::FromTexture(Painted(width, height, std::move(name), std::move(recipe), bandRows));
}

}  // namespace kelvora::art
