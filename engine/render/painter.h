// Painter: the flat drawing the UI is made of — coloured and textured quads, polygons (radial
// fills), clipped areas and UTF-8 text in the DejaVu font. Coordinates are window pixels from
// the bottom-left corner. Commands collected during a frame are drawn over the 3D world.
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/core/math.h"
#include "engine/ui/resources.h"

namespace kel {

/// A rectangle in pixels: lower-left corner and size.
struct PixelRect {
  float x = 0, y = 0, width = 0, height = 0;
  constexpr bool Contains(Vector2 p) const { return p.x >= x && p.y >= y && p.x < x + width && p.y < y + height; }
  constexpr bool operator==(const PixelRect&) const = default;
};

enum class HorizontalAlign { Left, Center, Right };
enum class VerticalAlign { Top, Middle, Bottom };

class Font;

/// A corner of a textured polygon: position in pixels and texture coordinate (0,0 bottom-left).
struct PaintVertex {
  Vector2 position;
  Vector2 uv;
};

class Painter {
 public:
  Painter();
  ~Painter();
  Painter(const Painter&) = delete;
  Painter& operator=(const Painter&) = delete;

  /// A filled rectangle, tinted by `color`; with a texture, the part `uv` of it (0..1,
  /// bottom-left origin).
  void DrawQuad(PixelRect rect, Color color, const std::shared_ptr<const Texture>& texture = nullptr,
                PixelRect uv = {0, 0, 1, 1});
  /// A convex polygon as a fan from its first corner.
  void DrawPolygon(std::span<const PaintVertex> corners, Color color,
                   const std::shared_ptr<const Texture>& texture = nullptr);
  /// A soft round light in the convex polygon `corners`, whose texture coordinates place the
  /// light's ellipse: (0,0) its centre, a length of 1 its edge. `color` at the centre, its
  /// alpha falling with the square of that length to nothing at the edge, over `backdrop`,
  /// which covers the rest of the polygon: worked out per pixel, one layer blended.
  void DrawGlow(std::span<const PaintVertex> corners, Color color, Color backdrop);
  /// Text laid out in `box`: lines break at "\n" and, with `wrap`, between words that would pass
  /// the box's width. `pixelSize` is the line height's font size in pixels.
  void DrawText(std::string_view utf8, PixelRect box, float pixelSize, Color color,
                HorizontalAlign h = HorizontalAlign::Left, VerticalAlign v = VerticalAlign::Top,
                bool wrap = true);
  /// The largest whole pixel size from `maxPixelSize` down to `minPixelSize` at which the text,
  /// wrapped between words at the box's width, fits the box; `minPixelSize` when none does.
  int FitTextSize(std::string_view utf8, PixelRect box, int maxPixelSize, int minPixelSize);
  /// Width and height the text would take, unwrapped.
  Vector2 MeasureText(std::string_view utf8, float pixelSize);

  /// Everything drawn until the matching PopClip is cut to `rect` (and to any outer clip).
  void PushClip(PixelRect rect);
  void PopClip();

  /// Drops everything collected (the renderer does this after each frame).
  void Clear();

  // For the renderer: the collected batches.
  struct Vertex {
    float x, y, u, v;
    std::uint32_t rgba;
  };
  /// Plain-colour vertices carry this texture coordinate, so that a small panel beside text
  /// can join the text's batch: the text's program draws them as plain colour.
  static constexpr float kPlainU = -2.f;
  struct Batch {
    std::shared_ptr<const Texture> texture;  // null: plain colour (or the font's atlas: fontAtlas)
    bool fontAtlas = false;  // text, and plain-colour pieces among it
    bool clipped = false;
    PixelRect clip;
    std::uint32_t first = 0, count = 0;  // vertices (three per triangle)
    float plainArea = 0;  // pixels of plain colour in it
    bool glow = false;    // a DrawGlow: texture coordinates place the light, over `backdrop`
    Color backdrop{0, 0, 0, 0};
  };
  const std::vector<Vertex>& Vertices() const { return vertices_; }
  const std::vector<Batch>& Batches() const { return batches_; }
  Font& GetFont();

 private:
  Batch& BatchFor(const std::shared_ptr<const Texture>& texture, bool fontAtlas, float plainArea = 0, bool glow = false);
  void Triangle(const Vertex& a, const Vertex& b, const Vertex& c);

  std::vector<Vertex> vertices_;
  std::vector<Batch> batches_;
  std::vector<PixelRect> clips_;
  std::unique_ptr<Font> font_;
  std::unordered_map<std::string, int> fitSizes_;  // FitTextSize's answers by text, box and sizes
};

/// Decodes UTF-8 into code points; a malformed byte becomes U+FFFD.
std::vector<char32_t> DecodeUtf8(std::string_view utf8);

}  // namespace kel
