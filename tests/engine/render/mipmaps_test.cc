// Mip levels made on the CPU: the blend worked out by hand, odd sides, and the same texels as
// the software rasteriser's own generation (in the display tests).
#include <gtest/gtest.h>

#include "engine/render/mipmaps.h"

namespace kel {
namespace {

// One channel's value in every channel of each texel.
std::vector<std::uint8_t> Gray(std::initializer_list<int> values) {
  std::vector<std::uint8_t> out;
  for (int v : values)
    for (int c = 0; c < 4; ++c) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

TEST(MipmapsTest, EachLevelBlendsTheTexelsAboveAsTheRasteriserDoes) {
  struct Case {
    const char* name;
    int width, height;
    std::vector<std::uint8_t> texels;
    std::vector<std::uint8_t> expected;
  };
  const Case cases[] = {
      // Rows 10 20 / 30 41: top 10 + (10·128 + 128) >> 8 = 15, bottom 30 + 6 = 36, then
      // 15 + (21·128 + 128) >> 8 = 26 (not the exact 25.25 rounded: each blend rounds).
      {"two by two", 2, 2, Gray({10, 20, 30, 41}), Gray({26})},
      {"a half-way blend rounds up", 2, 1, Gray({0, 1}), Gray({1})},
      {"downwards too", 2, 1, Gray({1, 0}), Gray({1})},
      // The new texel's centre falls on the middle one of three.
      {"three wide", 3, 1, Gray({0, 200, 50}), Gray({200})},
      {"one texel stays", 1, 1, Gray({77}), Gray({77})},
      {"a column halves", 1, 4, Gray({0, 100, 200, 255}), Gray({50, 228})},
  };
  for (const Case& k : cases) EXPECT_EQ(NextMipLevel(k.texels.data(), k.width, k.height), k.expected) << k.name;
}

TEST(MipmapsTest, ChannelsAreFilteredApart) {
  const std::vector<std::uint8_t> texels = {255, 0, 0, 255, 0, 0, 255, 0};  // red opaque, blue clear
  EXPECT_EQ(NextMipLevel(texels.data(), 2, 1), (std::vector<std::uint8_t>{128, 0, 128, 128}));
}

}  // namespace
}  // namespace kel
