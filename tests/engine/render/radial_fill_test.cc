// Radial fills cut the sector the UI describes: half a Radial360 from the bottom, clockwise,
// is the left half of the rect.
#include <gtest/gtest.h>

#include "engine/render/ui_painter.h"

namespace kel {
namespace {

float Area(const std::vector<Vector2>& fan) {
  float a = 0;
  for (std::size_t i = 1; i + 1 < fan.size(); ++i) {
    Vector2 u = fan[i] - fan[0], v = fan[i + 1] - fan[0];
    a += std::fabs(u.x * v.y - u.y * v.x) / 2;
  }
  return a;
}

TEST(RadialFillTest, SectorsHaveTheAreaAndSideTheyShould) {
  const struct {
    Image::FillMethod method;
    int origin;
    bool clockwise;
    float amount, area;
    float meanX, meanY;  // where the covered part lies (centroid of its corners), -1: any
  } cases[] = {
      {Image::FillMethod::Radial360, 0, true, 0.5f, 0.5f, 0.25f, -1},    // bottom, clockwise: left half
      {Image::FillMethod::Radial360, 0, false, 0.5f, 0.5f, 0.75f, -1},   // counter-clockwise: right half
      {Image::FillMethod::Radial360, 2, true, 0.25f, 0.25f, 0.75f, 0.75f},  // top, a quarter: top-right
      {Image::FillMethod::Radial360, 1, true, 1.f, 1.f, -1, -1},
      {Image::FillMethod::Radial180, 0, true, 0.5f, 0.5f, 0.25f, -1},    // from the bottom edge, left half
      {Image::FillMethod::Radial90, 0, true, 0.5f, 0.5f, -1, -1},        // the corner's diagonal
  };
  for (const auto& c : cases) {
    auto fan = RadialFillPolygon(c.method, c.origin, c.clockwise, c.amount);
    ASSERT_GE(fan.size(), 3u);
    EXPECT_NEAR(Area(fan), c.area, 1e-3f) << static_cast<int>(c.method) << " origin " << c.origin;
    Vector2 mean{};
    for (std::size_t i = 1; i < fan.size(); ++i) mean = mean + fan[i] * (1.f / static_cast<float>(fan.size() - 1));
    if (c.meanX >= 0) {
      EXPECT_EQ(mean.x < 0.5f, c.meanX < 0.5f);
    }
    if (c.meanY >= 0) {
      EXPECT_EQ(mean.y < 0.5f, c.meanY < 0.5f);
    }
  }
  EXPECT_TRUE(RadialFillPolygon(Image::FillMethod::Radial360, 0, true, 0).empty());
}

}  // namespace
}  // namespace kel
