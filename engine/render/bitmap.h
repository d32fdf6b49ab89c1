// Bitmap: an RGBA picture in memory — a texture for materials and UI drawing, decoded from
// JPEG or PNG, or written out as JPEG (screen captures).
#pragma once

#include <cstdint>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace kel {

class Bitmap {
 public:
  /// A `width` × `height` picture filled with `fill`. Sizes below 1 become 1.
  Bitmap(int width, int height, Color fill = Color::White());

  /// Decodes a JPEG or PNG file; null, with a "RENDER:" log line, when it cannot.
  static std::shared_ptr<Bitmap> Load(const std::filesystem::path& path);
  /// Decodes JPEG or PNG bytes; `name` is for log lines. Pictures over 8192 pixels a side are
  /// refused.
  static std::shared_ptr<Bitmap> Decode(std::span<const std::uint8_t> bytes, std::string_view name);

  int Width() const { return width_; }
  int Height() const { return height_; }
  /// Rows from the top, 4 bytes (R, G, B, A) a pixel.
  const std::vector<std::uint8_t>& Pixels() const { return pixels_; }
  std::vector<std::uint8_t>& MutablePixels() { return pixels_; }
  /// The pixel at column x, row y counted from the top; clamped to the picture.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);

  /// Writes the picture as a JPEG of `quality` 1 to 100. False, with a log line, on failure.
  bool SaveJpeg(const std::filesystem::path& path, int quality = 90) const;

  /// Call after changing pixels so the GPU copy is refreshed.
  void MarkChanged() { ++version_; }
  std::uint64_t Id() const { return id_; }
  std::uint32_t Version() const { return version_; }

  /// Repeat (true) or clamp texture coordinates outside 0..1.
  bool repeat = true;
  /// Bilinear (true) or nearest-pixel sampling. Mip-maps are always built; never anisotropic.
  bool smooth = true;

 private:
  int width_, height_;
  std::vector<std::uint8_t> pixels_;
  std::uint64_t id_;
  std::uint32_t version_ = 0;
};

}  // namespace kel
