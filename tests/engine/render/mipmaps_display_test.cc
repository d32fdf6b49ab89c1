// The CPU's mip levels against the driver's own (glGenerateMipmap) on Mesa's software
// rasteriser, whose filter they copy: the same texels at every level of pictures of the
// sizes the pages use, even and odd.
#define GL_GLEXT_PROTOTYPES 1
#include <GL/gl.h>
#include <GL/glext.h>
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "engine/render/mipmaps.h"
#include "tests/engine/render/display_fixture.h"

namespace kel::test {
namespace {

class MipmapsDisplayTest : public DisplayTest {
 protected:
  void SetUp() override { OpenWindow(64, 64); }
};

TEST_F(MipmapsDisplayTest, LevelsMatchTheSoftwareRasterisersOwn) {
  Frames(1);
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  if (!renderer || std::string(renderer).find("llvmpipe") == std::string::npos)
    GTEST_SKIP() << "the filter copied is llvmpipe's; this driver is " << (renderer ? renderer : "unknown");
  std::mt19937 random(20);
  const int sizes[][2] = {{128, 128}, {1024, 256}, {64, 36}, {320, 80}, {360, 120}, {32, 64}, {9, 5}, {1, 7}};
  for (const auto& size : sizes) {
    int w = size[0], h = size[1];
    std::vector<std::uint8_t> texels(static_cast<std::size_t>(w * h * 4));
    for (auto& t : texels) t = static_cast<std::uint8_t>(random());
    GLuint tex = 0;
    glGenTextures(1, &tex);
    glBindTexture(GL_TEXTURE_2D, tex);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
    glGenerateMipmap(GL_TEXTURE_2D);
    for (int level = 1; w > 1 || h > 1; ++level) {
      std::vector<std::uint8_t> ours = NextMipLevel(texels.data(), w, h);
      w = std::max(1, w / 2);
      h = std::max(1, h / 2);
      texels.assign(ours.size(), 0);
      glGetTexImage(GL_TEXTURE_2D, level, GL_RGBA, GL_UNSIGNED_BYTE, texels.data());
      ASSERT_EQ(ours, texels) << size[0] << "x" << size[1] << " level " << level;
    }
    glDeleteTextures(1, &tex);
  }
}

}  // namespace
}  // namespace kel::test
