// Sliced images in a window: a picture whose middle columns are all alike, painted a few columns
// wide and drawn sliced, shows exactly as the whole picture drawn at its size; where the rect is
// narrower than its two edges, they shrink alike and nothing spills out of the rect.
#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "tests/engine/render/display_fixture.h"

namespace kel::test {
namespace {

constexpr int kEdge = 12, kHeight = 40, kWide = 120;

// Red ramps on the left edge, blue on the right, and between them one column repeated whose
// green changes from row to row: every column of the middle is the same.
std::shared_ptr<Texture> Picture(int width) {
  std::vector<std::uint8_t> rgba;
  for (int y = 0; y < kHeight; ++y)
    for (int x = 0; x < width; ++x) {
      const int fromRight = width - 1 - x;
      if (x < kEdge)
        rgba.insert(rgba.end(), {static_cast<std::uint8_t>(80 + x * 14), 0, 0, 255});
      else if (fromRight < kEdge)
        rgba.insert(rgba.end(), {0, 0, static_cast<std::uint8_t>(80 + fromRight * 14), 255});
      else
        rgba.insert(rgba.end(), {0, static_cast<std::uint8_t>(40 + y * 5), 0, 255});
    }
  return std::make_shared<Texture>(width, kHeight, std::move(rgba));
}

class SlicedDisplayTest : public DisplayTest {
 protected:
  void SetUp() override {
    OpenWindow(320, 240);
    engine->AddSystem(std::make_unique<EventSystem>());  // lays the page out
    LoadScene("page", [] {
      Transform& canvas = CameraAndCanvas({320, 240}).transform();
      Add(canvas, "Whole", {0, 60}, kWide, Sprite::FromTexture(Picture(kWide)), Image::Type::Simple);
      auto narrow = Sprite::FromTexture(Picture(2 * kEdge + 4));
      narrow->SetBorder({kEdge, 0, kEdge, 0});
      Add(canvas, "Sliced", {0, -20}, kWide, narrow, Image::Type::Sliced);
      Add(canvas, "Squeezed", {0, -80}, kEdge, narrow, Image::Type::Sliced);
    });
    Frames(2);
  }

  static void Add(Transform& parent, std::string name, Vector2 at, float width, std::shared_ptr<Sprite> sprite, Image::Type type) {
    RectTransform& rect = CreateUiObject(std::move(name), parent);
    rect.SetSizeDelta({width, kHeight});
    rect.SetAnchoredPosition(at);
    auto* image = rect.gameObject().AddComponent<Image>();
    image->sprite = std::move(sprite);
    image->type = type;
  }

  static Rect Screen(const char* name) {
    return GameObject::Find(std::string("Canvas/") + name)->GetComponent<RectTransform>()->ScreenRect();
  }
};

float Difference(Color a, Color b) {
  return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)});
}

TEST_F(SlicedDisplayTest, ANarrowPictureDrawnSlicedShowsAsTheWholeOne) {
  const Rect whole = Screen("Whole"), sliced = Screen("Sliced");
  ASSERT_EQ(whole.width, kWide);
  ASSERT_EQ(sliced.width, kWide);
  const int dy = static_cast<int>(whole.y - sliced.y);
  float worst = 0;
  for (int y = static_cast<int>(sliced.y); y < static_cast<int>(sliced.YMax()); ++y)
    for (int x = static_cast<int>(sliced.x); x < static_cast<int>(sliced.XMax()); ++x)
      worst = std::max(worst, Difference(PixelFromBottom(x, y), PixelFromBottom(x, y + dy)));
  EXPECT_LT(worst, 2.5f / 255);
}

TEST_F(SlicedDisplayTest, EdgesShrinkAlikeInARectNarrowerThanBoth) {
  const Rect r = Screen("Squeezed");
  const int y = static_cast<int>(r.y + r.height / 2);
  const Color left = PixelFromBottom(static_cast<int>(r.x) + 1, y), right = PixelFromBottom(static_cast<int>(r.XMax()) - 2, y);
  EXPECT_GT(left.r, 0.25f);
  EXPECT_LT(left.b, 0.05f);
  EXPECT_GT(right.b, 0.25f);
  EXPECT_LT(right.r, 0.05f);
  // Nothing of it beside the rect (the clear colour there is the same both sides).
  EXPECT_LT(Difference(PixelFromBottom(static_cast<int>(r.x) - 3, y), PixelFromBottom(static_cast<int>(r.XMax()) + 2, y)), 0.01f);
}

}  // namespace
}  // namespace kel::test
