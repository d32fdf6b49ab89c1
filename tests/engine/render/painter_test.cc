// The painter without a window: UTF-8 decoding, text placement and clipping as collected
// triangles.
#include <gtest/gtest.h>

#include <algorithm>

#include "engine/render/painter.h"

namespace kel {
namespace {

TEST(Utf8Test, DecodesAndReplacesMalformedBytes) {
  const struct {
    std::string_view text;
    std::u32string expected;
  } cases[] = {
      {"Ab", U"Ab"},
      {"\xC3\xA9t\xC3\xA9", U"été"},
      {"\xD0\x9F\xD1\x80\xD0\xB8", U"При"},
      {"\xE2\x82\xAC", U"€"},
      {"\xF0\x9F\x9A\x97", U"\U0001F697"},
      {"a\xC3", U"a\uFFFD"},             // cut off
      {"\x80z", U"\uFFFDz"},              // stray continuation byte
      {"\xC0\xAF", U"\uFFFD\uFFFD"},      // overlong "/"
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},  // a surrogate
  };
  for (const auto& c : cases) {
    auto got = DecodeUtf8(c.text);
    EXPECT_EQ(std::u32string(got.begin(), got.end()), c.expected) << c.text;
  }
}

struct Box {
  float x0 = 1e9f, y0 = 1e9f, x1 = -1e9f, y1 = -1e9f;
};

Box Extent(const Painter& p, std::size_t from = 0) {
  Box b;
  for (std::size_t i = from; i < p.Vertices().size(); ++i) {
    const auto& v = p.Vertices()[i];
    b.x0 = std::min(b.x0, v.x);
    b.y0 = std::min(b.y0, v.y);
    b.x1 = std::max(b.x1, v.x);
    b.y1 = std::max(b.y1, v.y);
  }
  return b;
}

TEST(PainterTest, TextIsPlacedByItsAlignment) {
  const PixelRect box{100, 200, 400, 100};
  const struct {
    HorizontalAlign h;
    VerticalAlign v;
  } cases[] = {{HorizontalAlign::Left, VerticalAlign::Top},
               {HorizontalAlign::Center, VerticalAlign::Middle},
               {HorizontalAlign::Right, VerticalAlign::Bottom}};
  for (const auto& c : cases) {
    Painter p;
    p.DrawText("Kelvora", box, 32, Color::White(), c.h, c.v);
    ASSERT_FALSE(p.Vertices().empty());
    Box b = Extent(p);
    EXPECT_GE(b.x0, box.x - 1);
    EXPECT_LE(b.x1, box.x + box.width + 1);
    EXPECT_GE(b.y0, box.y - 1);
    EXPECT_LE(b.y1, box.y + box.height + 1);
    float mid = (b.x0 + b.x1) / 2, midY = (b.y0 + b.y1) / 2;
    switch (c.h) {
      case HorizontalAlign::Left: EXPECT_LT(b.x0, box.x + 6); break;
      case HorizontalAlign::Center: EXPECT_NEAR(mid, box.x + box.width / 2, 4); break;
      case HorizontalAlign::Right: EXPECT_GT(b.x1, box.x + box.width - 6); break;
    }
    switch (c.v) {
      case VerticalAlign::Top: EXPECT_GT(b.y1, box.y + box.height - 12); break;
      case VerticalAlign::Middle: EXPECT_NEAR(midY, box.y + box.height / 2, 6); break;
      case VerticalAlign::Bottom: EXPECT_LT(b.y0, box.y + 12); break;
    }
  }
}

TEST(PainterTest, LongTextWrapsInsideItsWidth) {
  Painter p;
  const PixelRect box{0, 0, 160, 400};
  p.DrawText("Watch a video to double your reward", box, 20, Color::White());
  Box b = Extent(p);
  EXPECT_LE(b.x1, box.width + 1);
  EXPECT_GT(b.y1 - b.y0, 2 * 20);  // more than two lines' worth of height
  Vector2 unwrapped = p.MeasureText("Watch a video to double your reward", 20);
  EXPECT_GT(unwrapped.x, box.width);
}

TEST(PainterTest, ClipsTravelWithTheirBatchesAndHiddenQuadsAreDropped) {
  Painter p;
  p.DrawQuad({0, 0, 10, 10}, Color::White());
  p.PushClip({100, 100, 50, 50});
  p.PushClip({120, 0, 100, 500});  // nested: the overlap is 120..150 × 100..150
  p.DrawQuad({110, 110, 20, 20}, Color::White());
  p.DrawQuad({0, 0, 10, 10}, Color::White());  // wholly outside: dropped
  p.PopClip();
  p.PopClip();
  ASSERT_EQ(p.Batches().size(), 2u);
  EXPECT_FALSE(p.Batches()[0].clipped);
  EXPECT_TRUE(p.Batches()[1].clipped);
  EXPECT_EQ(p.Batches()[1].clip, (PixelRect{120, 100, 30, 50}));
  EXPECT_EQ(p.Batches()[1].count, 6u);
}

// Buttons and their labels: small plain panels join the text around them (one draw), a
// page-sized panel keeps its own plain-colour batch.
TEST(PainterTest, SmallPlainPanelsShareTheTextsBatch) {
  Painter p;
  for (int i = 0; i < 4; ++i) {
    p.DrawQuad({10.f + 110.f * static_cast<float>(i), 10, 100, 40}, Color::White());
    p.DrawText("Go", {10.f + 110.f * static_cast<float>(i), 10, 100, 40}, 20, Color::Black());
  }
  ASSERT_EQ(p.Batches().size(), 1u);
  EXPECT_TRUE(p.Batches()[0].fontAtlas);
  EXPECT_EQ(p.Vertices()[0].u, Painter::kPlainU) << "plain corners are marked for the text's program";

  Painter page;
  page.DrawQuad({0, 0, 800, 600}, Color::White());
  page.DrawText("Level complete", {0, 0, 800, 600}, 20, Color::Black());
  ASSERT_EQ(page.Batches().size(), 2u);
  EXPECT_FALSE(page.Batches()[0].fontAtlas);
  EXPECT_TRUE(page.Batches()[1].fontAtlas);
}

TEST(PainterTest, BestFitShrinksATextUntilItFitsItsBox) {
  Painter p;
  const struct {
    const char* text;
    PixelRect box;
    int expectedAtMost;  // the size the text may keep
    bool keepsMax;
  } cases[] = {
      {"PLAY", {0, 0, 300, 60}, 40, true},
      {"ПОДЕЛИТЬСЯ С ДРУЗЬЯМИ", {0, 0, 260, 50}, 39, false},  // one line, too wide at 40
      {"Tippe auf die Sterne, um uns zu bewerten", {0, 0, 300, 80}, 39, false},  // wraps onto two lines
  };
  for (const auto& c : cases) {
    const int size = p.FitTextSize(c.text, c.box, 40, 10);
    if (c.keepsMax) {
      EXPECT_EQ(size, 40) << c.text;
      continue;
    }
    EXPECT_LE(size, c.expectedAtMost) << c.text;
    EXPECT_GE(size, 10) << c.text;
    // Drawn at that size it stays inside the box; one size larger it would not have fitted.
    const std::size_t before = p.Vertices().size();
    p.DrawText(c.text, c.box, static_cast<float>(size), Color::White());
    Box b = Extent(p, before);
    EXPECT_LE(b.x1, c.box.width + 1) << c.text;
    EXPECT_GE(b.y0, c.box.y - 4) << c.text;
    EXPECT_LT(size, p.FitTextSize(c.text, {0, 0, c.box.width * 2, c.box.height * 2}, 40, 10)) << c.text;
  }
  // No size fits a word wider than the box: the smallest allowed is used.
  EXPECT_EQ(p.FitTextSize("Unabhängigkeitserklärung", {0, 0, 40, 20}, 40, 12), 12);
}

}  // namespace
}  // namespace kel
