// Pictures from and to files: JPEG out and back, bad files refused with a log line.
#include <gtest/gtest.h>

#include <fstream>

#include "engine/core/log.h"
#include "engine/render/bitmap.h"
#include "tests/support/temp_dir.h"

namespace kel {
namespace {

TEST(BitmapTest, JpegRoundTripKeepsSizeAndColours) {
  test::TempDir dir;
  Bitmap b(64, 32, Color{0.1f, 0.2f, 0.9f, 1});
  for (int y = 0; y < 32; ++y)
    for (int x = 32; x < 64; ++x) b.SetPixel(x, y, Color{0.9f, 0.8f, 0.1f, 1});
  auto path = dir.Path() / "shot.jpg";
  ASSERT_TRUE(b.SaveJpeg(path));
  EXPECT_FALSE(std::filesystem::exists(dir.Path() / "shot.jpg.part"));
  auto back = Bitmap::Load(path);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->Width(), 64);
  EXPECT_EQ(back->Height(), 32);
  Color left = back->GetPixel(8, 16), right = back->GetPixel(56, 16);
  EXPECT_NEAR(left.b, 0.9f, 0.06f);
  EXPECT_NEAR(left.r, 0.1f, 0.06f);
  EXPECT_NEAR(right.r, 0.9f, 0.06f);
  EXPECT_NEAR(right.b, 0.1f, 0.08f);
}

TEST(BitmapTest, UnreadableFilesGiveNullAndALogLine) {
  test::TempDir dir;
  LogCapture log;
  Log::SetStderr(false);
  auto junk = dir.Path() / "junk.png";
  std::ofstream(junk) << "not a picture";
  EXPECT_EQ(Bitmap::Load(junk), nullptr);
  EXPECT_EQ(Bitmap::Load(dir.Path() / "missing.jpg"), nullptr);
  EXPECT_EQ(Bitmap::Decode({}, "empty"), nullptr);
  Log::SetStderr(true);
  int renderLines = 0;
  for (const auto& l : log.lines) renderLines += l.text.rfind("RENDER: ", 0) == 0;
  EXPECT_EQ(renderLines, 3);
}

TEST(BitmapTest, WritingIntoAMissingFolderFailsCleanly) {
  test::TempDir dir;
  LogCapture log;
  Log::SetStderr(false);
  EXPECT_FALSE(Bitmap(4, 4).SaveJpeg(dir.Path() / "no" / "such" / "shot.jpg"));
  Log::SetStderr(true);
  EXPECT_FALSE(log.lines.empty());
}

}  // namespace
}  // namespace kel
