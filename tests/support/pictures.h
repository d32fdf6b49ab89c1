// Small pictures made in the test: PNG and JPEG bytes of given pixels, and headers that lie.
#pragma once

#include <cstdint>
#include <vector>

namespace kel::test {

using Bytes = std::vector<std::uint8_t>;

/// A PNG of `w` × `h` RGBA pixels (rows from the top).
Bytes PngBytes(int w, int h, const std::vector<std::uint8_t>& rgba);
/// A JPEG of `w` × `h` pixels, every one of colour (r, g, b).
Bytes JpegBytes(int w, int h, std::uint8_t r, std::uint8_t g, std::uint8_t b, int quality = 95);
/// `png` with its header claiming `w` × `h` (the checksum made to match).
Bytes PngClaiming(Bytes png, std::uint32_t w, std::uint32_t h);
/// `jpeg` with its frame header claiming `w` × `h`.
Bytes JpegClaiming(Bytes jpeg, std::uint16_t w, std::uint16_t h);

}  // namespace kel::test
