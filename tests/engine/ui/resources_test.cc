// Textures from real image bytes and files; bad data gives null and a log line.
#include <gtest/gtest.h>

#include <fstream>
#include <vector>

#include "engine/ui/resources.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/pictures.h"
#include "tests/support/temp_dir.h"

namespace kel {
namespace {

class ResourcesTest : public test::EngineTest {};

std::vector<std::uint8_t> Png2x2() {
  // Top row red, green; bottom row blue, half-transparent white (PNG rows run top-down).
  return test::PngBytes(2, 2, {255, 0, 0, 255, 0, 255, 0, 255, 0, 0, 255, 255, 255, 255, 255, 128});
}

TEST_F(ResourcesTest, PngBytesDecodeToBottomUpRgba) {
  auto tex = Texture::FromImageBytes(Png2x2(), "promo");
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->Width(), 2);
  EXPECT_EQ(tex->Height(), 2);
  EXPECT_EQ(tex->PixelAt(0, 1), 0xFF0000FFu);
  EXPECT_EQ(tex->PixelAt(1, 1), 0x00FF00FFu);
  EXPECT_EQ(tex->PixelAt(0, 0), 0x0000FFFFu);
  EXPECT_EQ(tex->PixelAt(1, 0), 0xFFFFFF80u);
  auto sprite = Sprite::FromTexture(tex);
  EXPECT_EQ(sprite->UvRect(), (Rect{0, 0, 1, 1}));
  // It keeps its bytes, so its pixels may go once shown and come back decoded.
  tex->ReleasePixels();
  EXPECT_FALSE(tex->HasPixels());
  EXPECT_EQ(tex->PixelAt(1, 0), 0xFFFFFF80u);
  ASSERT_TRUE(tex->LoadImage(test::PngBytes(1, 1, {7, 8, 9, 255})));
  tex->ReleasePixels();
  EXPECT_EQ(tex->PixelAt(0, 0), 0x070809FFu) << "a reload's bytes are the ones decoded again";
}

TEST_F(ResourcesTest, APictureLargerThanItIsShownIsHalvedUntilItFits) {
  // 4 × 2: a red and a blue 2 × 2 block; halved once to 2 × 1, each pixel the mean of four.
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < 2; ++y)
    for (int x = 0; x < 4; ++x) rgba.insert(rgba.end(), {static_cast<std::uint8_t>(x < 2 ? 200 : 0), 0, static_cast<std::uint8_t>(x < 2 ? 0 : 100), 255});
  auto tex = Texture::FromImageBytes(test::PngBytes(4, 2, rgba), "shot", 3);
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->Width(), 2);
  EXPECT_EQ(tex->Height(), 1);
  EXPECT_EQ(tex->PixelAt(0, 0), 0xC80000FFu);
  EXPECT_EQ(tex->PixelAt(1, 0), 0x000064FFu);
  tex->ReleasePixels();
  EXPECT_EQ(tex->PixelAt(1, 0), 0x000064FFu) << "decoded again at the same size";
  EXPECT_EQ(Texture::FromImageBytes(test::PngBytes(4, 2, rgba), "shot", 4)->Width(), 4);
}

TEST_F(ResourcesTest, BadImageDataIsRefusedAndLogged) {
  const std::vector<std::uint8_t> junk = {'<', 'h', 't', 'm', 'l', '>'};
  EXPECT_EQ(Texture::FromImageBytes(junk, "AD0.jpg"), nullptr);
  EXPECT_TRUE(log.Contains(LogLevel::Error, "UI: unreadable image 'AD0.jpg': not a JPEG or PNG picture"));
  EXPECT_EQ(Texture::FromFile("/nonexistent/AD1.jpg"), nullptr);

  // A failed reload keeps the picture that was there.
  auto tex = Texture::FromImageBytes(Png2x2());
  std::uint64_t version = tex->Version();
  EXPECT_FALSE(tex->LoadImage(junk));
  EXPECT_EQ(tex->Width(), 2);
  EXPECT_EQ(tex->Version(), version);
}

TEST_F(ResourcesTest, ImageFileLoads) {
  test::TempDir dir;
  auto bytes = Png2x2();
  std::ofstream(dir.Path() / "AD0_I.png", std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                                   static_cast<std::streamsize>(bytes.size()));
  auto tex = Texture::FromFile(dir.Path() / "AD0_I.png");
  ASSERT_TRUE(tex);
  EXPECT_EQ(tex->PixelAt(0, 0), 0x0000FFFFu);
  EXPECT_EQ(tex->Name(), "AD0_I.png");
}

// A 2 × 1 painted texture, left pixel red, right pixel half-transparent green, counting its
// paintings.
std::shared_ptr<Texture> Painted(int& paintings) {
  return std::make_shared<Texture>(2, 1, Texture::Painter([&paintings] {
    ++paintings;
    return std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 128};
  }));
}

TEST_F(ResourcesTest, APaintedTextureIsPaintedWhenFirstReadAndAgainAfterLettingGo) {
  int paintings = 0;
  auto tex = Painted(paintings);
  EXPECT_EQ(paintings, 0);
  EXPECT_FALSE(tex->HasPixels());
  EXPECT_EQ(tex->PixelAt(0, 0), 0xFF0000FFu);
  EXPECT_EQ(tex->PixelAt(1, 0), 0x00FF0080u);
  EXPECT_EQ(paintings, 1);
  const std::uint64_t version = tex->Version();
  tex->ReleasePixels();
  EXPECT_FALSE(tex->HasPixels());
  EXPECT_EQ(tex->Pixels(), (std::vector<std::uint8_t>{255, 0, 0, 255, 0, 255, 0, 128}));
  EXPECT_EQ(paintings, 2);
  EXPECT_EQ(tex->Version(), version) << "painting again is the same picture, not a new one to upload";
}

TEST_F(ResourcesTest, OnlyPixelsThatCanBePaintedAgainAreLetGo) {
  // Given pixels cannot come back, so they stay.
  Texture given(1, 1, std::vector<std::uint8_t>{1, 2, 3, 4});
  given.ReleasePixels();
  EXPECT_TRUE(given.HasPixels());
  EXPECT_EQ(given.PixelAt(0, 0), 0x01020304u);
  // Pixels set on a painted texture replace its recipe for good.
  int paintings = 0;
  auto tex = Painted(paintings);
  ASSERT_TRUE(tex->SetPixels({9, 9, 9, 9, 7, 7, 7, 7}));
  tex->ReleasePixels();
  EXPECT_EQ(tex->PixelAt(1, 0), 0x07070707u);
  EXPECT_EQ(paintings, 0);
  EXPECT_FALSE(tex->SetPixels({1, 2, 3})) << "the size is still checked";
  // A recipe that gives too few bytes leaves the rest transparent black.
  Texture shortRecipe(2, 1, Texture::Painter([] { return std::vector<std::uint8_t>{5, 5, 5, 5}; }));
  EXPECT_EQ(shortRecipe.PixelAt(1, 0), 0u);
  EXPECT_EQ(shortRecipe.Pixels().size(), 8u);
}

}  // namespace
}  // namespace kel
