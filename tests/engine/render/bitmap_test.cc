// Captured frames written as JPEG files: they read back (through the engine's texture
// decoder) with their size and colours, and a failed write leaves no file behind.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/render/bitmap.h"
#include "engine/ui/resources.h"
#include "tests/support/temp_dir.h"

namespace kel {
namespace {

Color ColorOf(std::uint32_t rgba) {
  return {static_cast<float>(rgba >> 24) / 255.f, static_cast<float>((rgba >> 16) & 255) / 255.f,
          static_cast<float>((rgba >> 8) & 255) / 255.f, 1};
}

TEST(BitmapTest, JpegRoundTripKeepsSizeOrientationAndColours) {
  test::TempDir dir;
  Bitmap b(64, 32, Color{0.1f, 0.2f, 0.9f, 1});
  for (int y = 0; y < 16; ++y)  // the top half's right side is yellow
    for (int x = 32; x < 64; ++x) b.SetPixel(x, y, Color{0.9f, 0.8f, 0.1f, 1});
  auto path = dir.Path() / "shot.jpg";
  ASSERT_TRUE(b.SaveJpeg(path));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "shot.jpg.part"));
  auto back = Texture::FromFile(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Width(), 64);
  EXPECT_EQ(back->Height(), 32);
  // Textures count rows from the bottom: the yellow corner is the upper right.
  Color blue = ColorOf(back->PixelAt(8, 8)), yellow = ColorOf(back->PixelAt(56, 24)), lowRight = ColorOf(back->PixelAt(56, 8));
  EXPECT_NEAR(blue.b, 0.9f, 0.06f);
  EXPECT_NEAR(blue.r, 0.1f, 0.06f);
  EXPECT_NEAR(yellow.r, 0.9f, 0.06f);
  EXPECT_NEAR(yellow.b, 0.1f, 0.08f);
  EXPECT_NEAR(lowRight.b, 0.9f, 0.06f);
}

TEST(BitmapTest, WritingIntoAMissingFolderFailsCleanly) {
  test::TempDir dir;
  LogCapture log;
  Log::SetStderr(false);
  EXPECT_FALSE(Bitmap(4, 4).SaveJpeg(dir.Path() / "no" / "such" / "shot.jpg"));
  Log::SetStderr(true);
  EXPECT_TRUE(log.Contains("RENDER: Cannot write the picture '" + (dir.Path() / "no" / "such" / "shot.jpg").string() + "'"));
}

}  // namespace
}  // namespace kel
