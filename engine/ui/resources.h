// Image resources of the UI: textures (decoded RGBA pixels) and sprites (a rectangle of a
// texture with a pivot). Shared by `std::shared_ptr`; the renderer keeps its GPU copy in the
// texture's renderer slot and refreshes it when `Version()` moves.
//
// A painted texture (made with a Painter) draws its pixels when they are first needed — when
// it is first shown, or read — and lets them go once the renderer holds its own copy, drawing
// them again should they be needed after that. So a picture nobody looks at costs nothing but
// its recipe, and one on screen is kept once (the renderer's copy), not twice.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "engine/ui/screen.h"

namespace kel {

class Texture {
 public:
  /// Largest width or height accepted from image data; larger images are refused.
  static constexpr int kMaxSide = 8192;

  /// A texture of `width` × `height` pixels, 4 bytes (R, G, B, A) each, rows bottom-up.
  /// Pixels missing from `rgba` read as transparent black.
  Texture(int width, int height, std::vector<std::uint8_t> rgba = {}, std::string name = {});
  /// Draws a painted texture's pixels: width × height × 4 bytes, rows bottom-up (missing ones
  /// read as transparent black). Called again whenever the pixels are needed after being let
  /// go, so it must draw the same picture each time.
  using Painter = std::function<std::vector<std::uint8_t>()>;
  /// A texture of `width` × `height` pixels that `paint` draws when they are first needed.
  Texture(int width, int height, Painter paint, std::string name = {});

  /// Decodes JPEG or PNG bytes. Null, with a "UI:" log line, for anything else, bad data or a
  /// picture above the caps (engine/ui/picture_decode.h). The texture keeps the bytes, so it
  /// lets its pixels go like a painted one and decodes them again when needed. A picture with
  /// a side above `maxSide` is halved (each pixel the mean of four) until it has none: for a
  /// picture shown smaller than it is.
  static std::shared_ptr<Texture> FromImageBytes(std::span<const std::uint8_t> bytes, std::string name = {},
                                                 int maxSide = kMaxSide);
  /// Reads and decodes an image file. Null, with a log line, when it cannot.
  static std::shared_ptr<Texture> FromFile(const std::filesystem::path& path);

  /// Replaces the pixels with decoded `bytes` (kept, as FromImageBytes keeps them); on bad
  /// data logs, keeps the old pixels and returns false.
  bool LoadImage(std::span<const std::uint8_t> bytes);
  /// Replaces the pixels (size checked against width × height × 4; false when it differs). A
  /// painted texture keeps these pixels from then on.
  bool SetPixels(std::vector<std::uint8_t> rgba);

  int Width() const { return width_; }
  int Height() const { return height_; }
  const std::string& Name() const { return name_; }
  /// Row-major RGBA, bottom row first, as a GPU upload takes it (a painted texture draws them
  /// here when they are not in memory). A texture is used by one thread at a time.
  const std::vector<std::uint8_t>& Pixels() const;
  /// The RGBA of pixel (x, y) from the bottom-left; transparent black outside.
  std::uint32_t PixelAt(int x, int y) const;
  /// Whether the pixels are in memory (a painted one: drawn and not let go since).
  bool HasPixels() const { return !painter_ || !pixels_.empty(); }
  /// Whether the texture draws or decodes its own pixels (and so may let them go).
  bool IsPainted() const { return static_cast<bool>(painter_); }
  /// Draws a painted texture's pixels now if they are not in memory: to do the work ahead,
  /// e.g. on a worker before the texture is handed over.
  void Draw() const { (void)Pixels(); }
  /// Lets a painted or decoded texture's pixels go (they are drawn or decoded again when next
  /// needed); the renderer calls it once it holds its own copy. Textures given their pixels
  /// keep them: nothing could bring them back.
  void ReleasePixels();
  /// Moves every time the pixels change.
  std::uint64_t Version() const { return version_; }

  /// Free for the renderer: its handle of the GPU copy and the version it uploaded. The UI
  /// never reads them.
  std::uint64_t rendererHandle = 0;
  std::uint64_t rendererVersion = 0;

 private:
  /// Decodes a copy of `bytes` each time it is called.
  static Painter Decoder(std::span<const std::uint8_t> bytes, std::string name, int maxSide);

  int width_ = 0, height_ = 0;
  mutable std::vector<std::uint8_t> pixels_;
  Painter painter_;
  std::string name_;
  std::uint64_t version_ = 1;
};

class Sprite {
 public:
  /// `rect` in texture pixels from the bottom-left; `pivot` normalised within the rect.
  Sprite(std::shared_ptr<Texture> texture, Rect rect, Vector2 pivot = {0.5f, 0.5f}, std::string name = {});
  /// The whole texture as a sprite with a centred pivot; null for a null texture.
  static std::shared_ptr<Sprite> FromTexture(std::shared_ptr<Texture> texture);

  const std::shared_ptr<Texture>& GetTexture() const { return texture_; }
  Rect TextureRect() const { return rect_; }
  Vector2 Pivot() const { return pivot_; }
  const std::string& Name() const { return name_; }
  /// The rect in normalised texture coordinates (0 … 1), for drawing.
  Rect UvRect() const;

  /// The edges a sliced image keeps at their size, in texture pixels; its middle stretches.
  /// A picture that only its middle columns tell apart can then be painted a few columns wide.
  struct Border {
    float left = 0, bottom = 0, right = 0, top = 0;
  };
  const Border& GetBorder() const { return border_; }
  void SetBorder(Border border) { border_ = border; }

 private:
  std::shared_ptr<Texture> texture_;
  Rect rect_;
  Vector2 pivot_;
  std::string name_;
  Border border_;
};

}  // namespace kel
