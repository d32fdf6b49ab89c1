// Bitmap: a drawn frame in memory, rows from the top, and its JPEG file (screen captures).
// Textures for drawing are the engine's Texture resource (engine/ui/resources.h).
#pragma once

#include <cstdint>
#include <filesystem>
#include <vector>

#include "engine/core/math.h"

namespace kel {

class Bitmap {
 public:
  /// A `width` × `height` picture filled with `fill`. Sizes below 1 become 1.
  Bitmap(int width, int height, Color fill = Color::White());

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

 private:
  int width_, height_;
  std::vector<std::uint8_t> pixels_;
};

}  // namespace kel
