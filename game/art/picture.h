// Picture: a small software painter for the game's own UI pictures (buttons, panels, icons,
// the logo). Shapes are signed-distance functions filled with one pixel of anti-aliasing and
// blended over what is there; the result becomes an engine Texture or Sprite.
//
// Coordinates are pixels from the top-left (y grows downwards), as pictures are drawn; the
// texture is flipped to the engine's bottom-up rows when made.
#pragma once

#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/resources.h"

namespace kelvora::art {

/// The length of (x, y); plain and fast (the standard hypot guards against overflow that
/// pictures never meet).
inline float Length(float x, float y) { return std::sqrt(x * x + y * y); }

/// A distance field: negative inside the shape, positive outside, in pixels.
using Shape = std::function<float(float x, float y)>;

Shape Circle(float cx, float cy, float r);
/// A box centred at (cx, cy) with half sizes hw, hh and rounded corners of radius `r`.
Shape RoundBox(float cx, float cy, float hw, float hh, float r);
/// A stroke from a to b, `r` thick on each side, with round ends.
Shape Segment(kel::Vector2 a, kel::Vector2 b, float r);
/// A convex or concave polygon (even-odd inside test), corners in order.
Shape Polygon(std::vector<kel::Vector2> points);
/// The band within `halfWidth` of the outline of `s`.
Shape Ring(Shape s, float halfWidth);
Shape Union(Shape a, Shape b);
/// `a` with `b` cut away.
Shape Subtract(Shape a, Shape b);
/// `s` grown (positive) or shrunk (negative) by `by` pixels.
Shape Offset(Shape s, float by);
/// Points of a star with `n` tips, outer and inner radii, the first tip straight up.
std::vector<kel::Vector2> StarPoints(float cx, float cy, float outer, float inner, int n = 5);

class Picture {
 public:
  Picture(int width, int height);
  /// Rows [firstRow, endRow) of a `width` × `height` picture: the shapes are the whole
  /// picture's, only that band of it is kept (a large picture painted a band at a time).
  Picture(int width, int height, int firstRow, int endRow);

  int Width() const { return width_; }
  int Height() const { return height_; }

  /// Fills `s` with one colour.
  void Fill(const Shape& s, kel::Color c);
  /// Fills `s` with a vertical gradient from `top` at y0 to `bottom` at y1.
  void FillVertical(const Shape& s, kel::Color top, kel::Color bottom, float y0, float y1);
  /// Fills `s` with a colour chosen per pixel.
  void FillWith(const Shape& s, const std::function<kel::Color(float x, float y)>& paint);
  /// A soft shadow of `s`: its coverage blurred over `softness` pixels.
  void Shadow(const Shape& s, kel::Color c, float softness);

  /// Keeps only what lies inside `s` (edges smoothed): a frame's cut-out.
  void Mask(const Shape& s);

  /// Pixels outside a shape's reach are skipped: limit the next fills to this box.
  void Clip(float x0, float y0, float x1, float y1);
  void NoClip();

  /// The band of rows kept (the whole picture unless made as a band).
  int FirstRow() const { return row0_; }
  int EndRow() const { return row1_; }

  /// Premultiplied RGBA as floats, the band's rows from the top.
  const std::vector<float>& Pixels() const { return px_; }
  /// Blends straight-alpha coverage `a` of colour c into pixel (x, y); rows outside the band
  /// are left.
  void Blend(int x, int y, kel::Color c, float a);

  /// Straight-alpha RGBA bytes, bottom row first, as a texture keeps them.
  std::vector<std::uint8_t> ToRgba() const;
  /// Writes the band's rows into `rgba`, the whole picture's bytes as ToRgba gives them.
  void WriteRgba(std::vector<std::uint8_t>& rgba) const;
  std::shared_ptr<kel::Texture> ToTexture(const std::string& name) const;
  std::shared_ptr<kel::Sprite> ToSprite(const std::string& name) const;

 private:
  template <class Paint>
  void Cover(const Shape& s, float grow, Paint&& paint);
  int width_, height_;
  int row0_, row1_;
  std::vector<float> px_;
  float cx0_, cy0_, cx1_, cy1_;
};

/// Paints a picture of the size it is given (or a band of its rows: it paints the whole, the
/// picture keeps what falls in the band).
using Recipe = std::function<void(Picture& p)>;
/// For Painted: the rows of a band, by default as many as fit in a megabyte of floats.
inline constexpr int kBandAuto = 0;
/// For Painted: one pass over the whole picture, for a recipe with costly set-up of its own.
inline constexpr int kWholePicture = 1 << 30;
/// A `width` × `height` texture that `recipe` paints when its pixels are first needed (shown
/// or read), and again whenever they are needed after the renderer let them go. The recipe runs
/// later, maybe more than once (once per band of `bandRows`): it keeps copies of what it uses.
std::shared_ptr<kel::Texture> Painted(int width, int height, std::string name, Recipe recipe, int bandRows = kBandAuto);
/// The same as a whole-texture sprite.
std::shared_ptr<kel::Sprite> PaintedSprite(int width, int height, std::string name, Recipe recipe, int bandRows = kBandAuto);

}  // namespace kelvora::art
