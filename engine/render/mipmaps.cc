// The mip filter: two-stage bilinear blends in 8-bit fixed point, as the software rasteriser's
// linear sampling does it.
#include "engine/render/mipmaps.h"

#include <algorithm>
#include <cmath>

namespace kel {
namespace {

// Where the centre of texel `i` of a side of `to` texels falls on a side of `from` texels: the
// texel at its left and the weight of the next one, in 1/256.
struct Tap {
  int first;
  int weight;
};

Tap TapAt(int i, int to, int from) {
  float u = (static_cast<float>(i) + 0.5f) / static_cast<float>(to) * static_cast<float>(from) - 0.5f;
  float left = std::floor(u);
  return {static_cast<int>(left), static_cast<int>(std::lround((u - left) * 256.f))};
}

int Blend(int a, int b, int weight) { return a + (((b - a) * weight + 128) >> 8); }

}  // namespace

std::vector<std::uint8_t> NextMipLevel(const std::uint8_t* rgba, int width, int height) {
  const int w = std::max(1, width / 2), h = std::max(1, height / 2);
  std::vector<std::uint8_t> out(static_cast<std::size_t>(w) * static_cast<std::size_t>(h) * 4);
  std::vector<Tap> columns(static_cast<std::size_t>(w));
  for (int x = 0; x < w; ++x) columns[static_cast<std::size_t>(x)] = TapAt(x, w, width);
  auto at = [&](int x, int y, int c) {
    x = std::clamp(x, 0, width - 1);
    y = std::clamp(y, 0, height - 1);
    return static_cast<int>(rgba[(static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)) * 4 +
                                 static_cast<std::size_t>(c)]);
  };
  std::uint8_t* dst = out.data();
  for (int y = 0; y < h; ++y) {
    const Tap row = TapAt(y, h, height);
    for (int x = 0; x < w; ++x) {
      const Tap col = columns[static_cast<std::size_t>(x)];
      for (int c = 0; c < 4; ++c) {
        int top = Blend(at(col.first, row.first, c), at(col.first + 1, row.first, c), col.weight);
        int bottom = Blend(at(col.first, row.first + 1, c), at(col.first + 1, row.first + 1, c), col.weight);
        *dst++ = static_cast<std::uint8_t>(Blend(top, bottom, row.weight));
      }
    }
  }
  return out;
}

}  // namespace kel
