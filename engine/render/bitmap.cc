// Bitmaps: pixel access and JPEG output.
#include "engine/render/bitmap.h"

#include <stb_image_write.h>

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"

namespace kel {
namespace {

// Clamping comes first because a value outside 0 to 1 would wrap in the byte cast: 1.2 would give
// 306 and be stored as 50. Rounding sends 0.5 (127.5) to 128.
std::uint8_t ToByte(float v) { return static_cast<std::uint8_t>(std::lround(mathf::Clamp01(v) * 255.f)); }

}  // namespace

Bitmap::Bitmap(int width, int height, Color fill)
    : width_(std::max(width, 1)), height_(std::max(height, 1)) {
  pixels_.resize(static_cast<std::size_t>(width_) * static_cast<std::size_t>(height_) * 4);
  const std::uint8_t px[4] = {ToByte(fill.r), ToByte(fill.g), ToByte(fill.b), ToByte(fill.a)};
  for (std::size_t i = 0; i < pixels_.size(); i += 4) std::copy(px, px + 4, pixels_.begin() + static_cast<long>(i));
}

// Clamping lets a sampler read past an edge and get the nearest border pixel.
Color Bitmap::GetPixel(int x, int y) const {
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  // In a picture 4 wide, column 1 of row 2 starts at byte (2 * 4 + 1) * 4 = 36.
  const std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4];
  return {p[0] / 255.f, p[1] / 255.f, p[2] / 255.f, p[3] / 255.f};
}

void Bitmap::SetPixel(int x, int y, Color c) {
  // Unlike GetPixel, a position outside is dropped, not clamped, so drawing past an edge doesn't
  // smear onto the border pixels.
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  std::uint8_t* p = &pixels_[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width_) + static_cast<std::size_t>(x)) * 4];
  p[0] = ToByte(c.r);
  p[1] = ToByte(c.g);
  p[2] = ToByte(c.b);
  p[3] = ToByte(c.a);
}

bool Bitmap::SaveJpeg(const std::filesystem::path& path, int quality) const {
  // Written next to the target, then renamed, so a reader never sees half a file.
  std::filesystem::path partial = path;
  partial += ".part";
  // The JPEG encoder takes the 4-byte pixels but ignores alpha.
  int ok = stbi_write_jpg(partial.c_str(), width_, height_, 4, pixels_.data(), std::clamp(quality, 1, 100));
  std::error_code ec;
  if (ok) std::filesystem::rename(partial, path, ec);
  if (!ok || ec) {
    // This overwrites the rename's error code, which has already been tested by then.
    std::filesystem::remove(partial, ec);
    Log::Error("RENDER: Cannot write the picture '" + path.string() + "'");
    return false;
  }
  return true;
}

}  // namespace kel
