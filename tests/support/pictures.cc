// Test pictures through stb_image_write (kept private to this file).
#include "tests/support/pictures.h"

#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

#include <cstring>

namespace kel::test {
namespace {

// stb can deliver one picture in several pieces, so each call appends to the Bytes passed as
// context.
void Append(void* context, void* data, int size) {
  auto* out = static_cast<Bytes*>(context);
  out->insert(out->end(), static_cast<std::uint8_t*>(data), static_cast<std::uint8_t*>(data) + size);
}

std::uint32_t Crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // 0u - (crc & 1u) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // mixed in without a branch.
    for (int k = 0; k < 8; ++k) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return crc ^ 0xFFFFFFFFu;
}

void PutBig32(std::uint8_t* at, std::uint32_t v) {
  for (int i = 0; i < 4; ++i) at[i] = static_cast<std::uint8_t>(v >> (24 - 8 * i));
}

}  // namespace

Bytes PngBytes(int w, int h, const std::vector<std::uint8_t>& rgba) {
  Bytes out;
  // The stride of w * 4 means rows without padding: a 2 × 2 picture needs 16 bytes in rgba.
  stbi_write_png_to_func(Append, &out, w, h, 4, rgba.data(), w * 4);
  return out;
}

Bytes JpegBytes(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, int quality) {
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(w) * h * 3);
  for (std::size_t i = 0; i < rgb.size(); i += 3) {
    rgb[i] = r;
    rgb[i + 1] = g;
    rgb[i + 2] = b;
  }
  Bytes out;
  stbi_write_jpg_to_func(Append, &out, w, h, 3, rgb.data(), quality);
  return out;
}

Bytes PngClaiming(Bytes png, std::uint32_t w, std::uint32_t h) {
  // Signature (8), IHDR length (4), "IHDR" (4), width, height, ..., checksum over type + data.
  PutBig32(&png[16], w);
  PutBig32(&png[20], h);
  // Must follow both size writes, which the checksum covers: 4 type bytes plus 13 data bytes make
  // 17, and it is stored right after them, at 12 + 17 = 29.
  PutBig32(&png[29], Crc32(&png[12], 17));
  return png;
}

Bytes JpegClaiming(Bytes jpeg, std::uint16_t w, std::uint16_t h) {
  // Starts past the two-byte start marker; the bound keeps jpeg[i + 8] in range, and without a
  // match the bytes return unchanged.
  for (std::size_t i = 2; i + 9 < jpeg.size(); ++i) {
    if (jpeg[i] == 0xFF && (jpeg[i + 1] == 0xC0 || jpeg[i + 1] == 0xC2)) {
      // FFC0, length (2), precision (1), height (2), width (2).
      jpeg[i + 5] = static_cast<std::uint8_t>(h >> 8);
      jpeg[i + 6] = static_cast<std::uint8_t>(h);
      jpeg[i + 7] = static_cast<std::uint8_t>(w >> 8);
      jpeg[i + 8] = static_cast<std::uint8_t>(w);
      break;
    }
  }
  return jpeg;
}

}  // namespace kel::test
