// The font's atlas: which rows a new glyph changed, so the renderer's copy takes only those.
#include <gtest/gtest.h>

#include "engine/render/font.h"

namespace kel {
namespace {

TEST(FontAtlasTest, NewGlyphsChangeOnlyTheRowsTheyWentInto) {
  Font font(Font::DefaultPath());
  ASSERT_TRUE(font.Loaded());
  const std::uint32_t fresh = font.AtlasVersion();
  EXPECT_EQ(font.AtlasRows(), Font::kFirstRows);
  EXPECT_EQ(font.RowsChangedSince(0), (std::pair{0, Font::kFirstRows})) << "a new copy takes every row";
  EXPECT_EQ(font.RowsChangedSince(fresh).first, font.RowsChangedSince(fresh).second) << "nothing since";

  const Font::Glyph& a = font.Get(U'A', 40);
  ASSERT_TRUE(a.visible);
  auto [first, end] = font.RowsChangedSince(fresh);
  EXPECT_EQ(first, static_cast<int>(a.v0 * static_cast<float>(font.AtlasRows()) + 0.5f));
  EXPECT_EQ(end, static_cast<int>(a.v1 * static_cast<float>(font.AtlasRows()) + 0.5f));
  int inked = 0;
  for (int y = first; y < end; ++y)
    for (int x = 0; x < Font::kAtlasSize; ++x) inked += font.Atlas()[y * Font::kAtlasSize + x] > 0;
  EXPECT_GT(inked, 100) << "the glyph is in those rows";

  const std::uint32_t afterA = font.AtlasVersion();
  font.Get(U'A', 40);
  EXPECT_EQ(font.AtlasVersion(), afterA) << "a glyph met before changes nothing";
  const Font::Glyph& b = font.Get(U'b', 12);
  auto rows = font.RowsChangedSince(afterA);
  EXPECT_EQ(rows.first, static_cast<int>(b.v0 * static_cast<float>(font.AtlasRows()) + 0.5f));
  EXPECT_EQ(font.RowsChangedSince(fresh).first, first) << "both glyphs since the first version";
}

// Kerning pairs are kept once met: the same pair gives the same answer at every size, scaled,
// also after more pairs than are kept have been asked for.
TEST(FontKerningTest, PairsKeepTheirValueAtEverySizeAfterManyOthers) {
  Font font(Font::DefaultPath());
  ASSERT_TRUE(font.Loaded());
  const float av = font.Kerning(U'A', U'V', 20);
  EXPECT_LT(av, 0.f) << "A and V tuck together";
  EXPECT_EQ(font.Kerning(U'A', U'V', 20), av);
  EXPECT_NEAR(font.Kerning(U'A', U'V', 40), 2 * av, 1e-4f);
  for (char32_t a = U'a'; a < U'a' + 80; ++a)
    for (char32_t b = U'a'; b < U'a' + 80; ++b) font.Kerning(a, b, 20);
  EXPECT_EQ(font.Kerning(U'A', U'V', 20), av);
}

TEST(FontAtlasTest, AFullAtlasStartsOverAtTwiceItsRowsUntilItIsSquare) {
  Font font(Font::DefaultPath());
  ASSERT_TRUE(font.Loaded());
  // Large glyphs of many sizes until the atlas has grown to its most rows and started over there.
  for (int size = 120; size <= 200 && font.AtlasRows() < Font::kAtlasSize; ++size)
    for (char32_t c = U'A'; c <= U'Z'; ++c) font.Get(c, size);
  EXPECT_EQ(font.AtlasRows(), Font::kAtlasSize);
  for (int size = 100; size <= 200; ++size)
    for (char32_t c = U'A'; c <= U'Z'; ++c) font.Get(c, size);
  EXPECT_EQ(font.AtlasRows(), Font::kAtlasSize) << "no taller than square";
  // A glyph after the growth sits in rows of the grown atlas, as its v coordinates say.
  const std::uint32_t before = font.AtlasVersion();
  const Font::Glyph& g = font.Get(U'Q', 37);
  ASSERT_TRUE(g.visible);
  EXPECT_LE(g.v1, 1.f);
  EXPECT_EQ(font.RowsChangedSince(before).first, static_cast<int>(g.v0 * static_cast<float>(font.AtlasRows()) + 0.5f));
}

}  // namespace
}  // namespace kel
