// The one picture decoder: JPEG and PNG decode; every other format, damaged data and sizes
// above the caps are refused from the header, before pixel memory is taken.
#include "engine/ui/picture_decode.h"

#include <gtest/gtest.h>

#include <random>

#include "tests/support/pictures.h"

namespace kel {
namespace {

using test::Bytes;

// Feeds DecodePicture real pictures, headers of other formats, pictures claiming huge sizes, and
// damaged bytes, and checks the result, the pixel buffer and the error text. Raw builds the
// hand-written headers: it takes ints so that characters and numbers can share one list, and keeps
// the low eight bits of each. The error text matters because it tells a refusal for the format
// from one for the size.
Bytes Raw(std::initializer_list<int> values) {
  Bytes out;
  for (int v : values) out.push_back(static_cast<std::uint8_t>(v));
  return out;
}

TEST(PictureDecode, PngAndJpegDecodeToTopDownRgba) {
  Picture png;
  ASSERT_TRUE(DecodePicture(test::PngBytes(2, 1, {10, 20, 30, 40, 50, 60, 70, 80}), png));
  EXPECT_EQ(png.width, 2);
  EXPECT_EQ(png.height, 1);
  EXPECT_EQ(png.rgba, (std::vector<std::uint8_t>{10, 20, 30, 40, 50, 60, 70, 80}));

  Picture jpeg;
  ASSERT_TRUE(DecodePicture(test::JpegBytes(16, 8, 200, 100, 50), jpeg));
  EXPECT_EQ(jpeg.width, 16);
  EXPECT_EQ(jpeg.height, 8);
  ASSERT_EQ(jpeg.rgba.size(), 16u * 8u * 4u);
  // JPEG is lossy, so the colours are only close, where PNG's must match exactly. JPEG carries no
  // alpha, so the decoder fills in 255.
  EXPECT_NEAR(jpeg.rgba[0], 200, 4);
  EXPECT_NEAR(jpeg.rgba[1], 100, 4);
  EXPECT_NEAR(jpeg.rgba[2], 50, 4);
  EXPECT_EQ(jpeg.rgba[3], 255);
}

TEST(PictureDecode, OtherFormatsAreRefused) {
  // A TGA header claiming 8192 x 8192, a 16-bit PNM, a GIF and a BMP header.
  Bytes tga = Raw({0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0x00, 0x20, 0x00, 0x20, 32, 0, 1, 2, 3, 4, 5});
  Bytes pnm;
  for (char c : std::string("P6\n4 4\n65535\n")) pnm.push_back(static_cast<std::uint8_t>(c));
  pnm.resize(103, 0xff);
  Bytes gif = Raw({'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0, 0, 0, 0, ';'});
  Bytes bmp = Raw({'B', 'M', 58, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0});
  // Raw gives the first 30 bytes; the zeros fill up to the 58 the header claims: 54 of headers and
  // one 24-bit pixel padded to a four-byte row.
  bmp.resize(58, 0);
  // The first entry spells out std::pair so that the list's element type can be deduced; the
  // others convert to it.
  for (const auto& [name, bytes] : {std::pair{"tga", tga}, {"pnm", pnm}, {"gif", gif}, {"bmp", bmp}}) {
    Picture out;
    std::string error;
    EXPECT_FALSE(DecodePicture(bytes, out, &error)) << name;
    EXPECT_EQ(error, "not a JPEG or PNG picture") << name;
    EXPECT_TRUE(out.rgba.empty()) << name;
  }
}

TEST(PictureDecode, SizesAboveTheCapsAreRefusedFromTheHeader) {
  const Bytes png = test::PngBytes(2, 2, std::vector<std::uint8_t>(16, 255));
  const Bytes jpeg = test::JpegBytes(8, 8, 1, 2, 3);
  // The data behind these headers is still that of the small pictures. 8000 × 8000 is 64,000,000
  // pixels with both sides allowed, so the pixel count needs a cap of its own.
  const std::pair<const char*, Bytes> cases[] = {
      {"png too wide", test::PngClaiming(png, kMaxPictureSide + 1, 1)},
      {"png too many pixels", test::PngClaiming(png, 8000, 8000)},  // each side within the cap
      {"png of 900000 rows", test::PngClaiming(png, 1, 900000)},
      {"jpeg too tall", test::JpegClaiming(jpeg, 1, 60000)},
      {"jpeg too many pixels", test::JpegClaiming(jpeg, 8000, 8000)},
  };
  for (const auto& [name, bytes] : cases) {
    Picture out;
    std::string error;
    EXPECT_FALSE(DecodePicture(bytes, out, &error)) << name;
    EXPECT_NE(error.find("is larger than"), std::string::npos) << name << ": " << error;
  }
}

TEST(PictureDecode, DamagedPicturesNeverCrash) {
  // A fixed seed repeats the same damage on every run, so a failure can be reproduced.
  std::mt19937 rng(2024);
  for (const Bytes& good : {test::PngBytes(8, 8, std::vector<std::uint8_t>(256, 90)), test::JpegBytes(16, 16, 9, 99, 199)}) {
    // Starts with no bytes at all. The result is ignored, as the call only has to return.
    for (std::size_t cut = 0; cut < good.size(); cut += 7) {
      Picture out;
      (void)DecodePicture(Bytes(good.begin(), good.begin() + static_cast<std::ptrdiff_t>(cut)), out);
    }
    for (int i = 0; i < 500; ++i) {
      Bytes b = good;
      // Indexes run from 3 to the last byte, so the first three stay intact and the data isn't
      // turned away at its very start.
      for (int k = 0; k < 4; ++k) b[3 + rng() % (b.size() - 3)] = static_cast<std::uint8_t>(rng());
      Picture out;
      if (DecodePicture(b, out)) {
        // Either answer is fine, but a picture that decodes must have a buffer matching its stated
        // size. The cast comes first so the product isn't computed in int.
        EXPECT_EQ(out.rgba.size(), static_cast<std::size_t>(out.width) * out.height * 4);
      }
    }
  }
}

}  // namespace
}  // namespace kel
