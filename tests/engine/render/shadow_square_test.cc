// The shadow map's steps: the kept texels land where they now lie, the new strips and the kept
// part cover the map exactly once, and the rects drawn again around casters.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "engine/render/shadow_square.h"

namespace kel {
namespace {

// How many times each texel of a `size` map is covered by `rects`.
std::vector<int> Coverage(int size, const std::vector<TexelRect>& rects) {
  std::vector<int> n(static_cast<std::size_t>(size * size), 0);
  for (const TexelRect& r : rects)
    for (int y = r.y0; y < r.y1; ++y)
      for (int x = r.x0; x < r.x1; ++x) ++n[static_cast<std::size_t>(y * size + x)];
  return n;
}

TEST(ShadowSquareTest, AStepKeepsWhatItStillCoversAndDrawsTheRestOnce) {
  const int size = 16;
  const int steps[][2] = {{3, 0}, {-3, 0}, {0, 5}, {0, -5}, {4, -2}, {-1, 7}, {-15, -15}, {0, 0}};
  for (const auto& d : steps) {
    const int dx = d[0], dy = d[1];
    ShadowStep s = StepShadowSquare(size, dx, dy);
    SCOPED_TRACE(testing::Message() << "step " << dx << ", " << dy);
    ASSERT_FALSE(s.to.Empty());
    EXPECT_EQ(s.from.x0 - s.to.x0, dx);
    EXPECT_EQ(s.from.y0 - s.to.y0, dy);
    EXPECT_EQ(s.from.x1 - s.from.x0, s.to.x1 - s.to.x0);
    EXPECT_EQ(s.from.y1 - s.from.y0, s.to.y1 - s.to.y0);
    for (const TexelRect& r : {s.from, s.to}) {
      EXPECT_GE(r.x0, 0);
      EXPECT_GE(r.y0, 0);
      EXPECT_LE(r.x1, size);
      EXPECT_LE(r.y1, size);
    }
    EXPECT_EQ(s.from.Area(), static_cast<long long>(size - std::abs(dx)) * (size - std::abs(dy))) << "all that is still covered";
    EXPECT_LE(s.exposed.size(), 2u);
    std::vector<TexelRect> all = s.exposed;
    all.push_back(s.to);
    for (int n : Coverage(size, all)) ASSERT_EQ(n, 1) << "every texel once";
  }
}

TEST(ShadowSquareTest, AStepOfAWholeMapOrMoreKeepsNothing) {
  for (int d : {16, -16, 40}) {
    ShadowStep s = StepShadowSquare(16, d, 1);
    EXPECT_TRUE(s.to.Empty());
    EXPECT_TRUE(s.from.Empty());
    ASSERT_EQ(s.exposed.size(), 1u);
    EXPECT_EQ(s.exposed[0], (TexelRect{0, 0, 16, 16}));
  }
}

TEST(ShadowSquareTest, ACircleCoversItsTexelsWithAMarginAndIsClippedToTheMap) {
  struct Case {
    const char* name;
    float x, y, radius;
    TexelRect expected;
  };
  const Case cases[] = {
      {"inside", 10.5f, 20.5f, 2.f, {7, 17, 14, 24}},
      {"across the left and bottom edges", 1.f, 0.5f, 3.f, {0, 0, 5, 5}},
      {"across the right edge", 63.f, 30.f, 2.f, {60, 27, 64, 33}},
      {"wholly outside", -10.f, 30.f, 2.f, {}},
      {"beyond the top", 30.f, 70.f, 2.f, {}},
  };
  for (const Case& c : cases) EXPECT_EQ(CircleTexels(c.x, c.y, c.radius, 64), c.expected) << c.name;
  EXPECT_EQ(CircleTexels(std::nanf(""), 3, 1, 64), (TexelRect{0, 0, 64, 64})) << "unknown: all of it";
}

TEST(ShadowSquareTest, OverlappingRectsMergeOnlyWhereThatCostsNoMoreTexels) {
  std::vector<TexelRect> rects;
  AddTexelRect(rects, {0, 0, 10, 10});
  AddTexelRect(rects, {2, 2, 8, 8});  // inside
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0], (TexelRect{0, 0, 10, 10}));
  AddTexelRect(rects, {10, 0, 20, 10});  // touching: drawn apart
  EXPECT_EQ(rects.size(), 2u);
  AddTexelRect(rects, {5, 0, 15, 10});  // overlaps both: all three are one strip
  ASSERT_EQ(rects.size(), 1u);
  EXPECT_EQ(rects[0], (TexelRect{0, 0, 20, 10}));
  // A long column and a long row crossing: their bounds would be far larger.
  AddTexelRect(rects, {0, 0, 2, 100});
  EXPECT_EQ(rects.size(), 2u);
  AddTexelRect(rects, {});
  EXPECT_EQ(rects.size(), 2u) << "nothing to draw";
}

TEST(ShadowSquareTest, TheDepthRangeStaysWhileTheViewDepthIsWithinItsSlack) {
  EXPECT_EQ(KeepDepthCentre(100.f, 120.f, 30.f), 100.f);
  EXPECT_EQ(KeepDepthCentre(100.f, 70.f, 30.f), 100.f);
  EXPECT_EQ(KeepDepthCentre(100.f, 131.f, 30.f), 131.f);
  EXPECT_EQ(KeepDepthCentre(100.f, 60.f, 30.f), 60.f);
}

}  // namespace
}  // namespace kel
