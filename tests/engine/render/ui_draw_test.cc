// The UI drawn in a window: a real SDL click at a button's drawn place runs its listener, at
// two window sizes; a half-filled image is half filled; a text shows where it is placed.
#include <gtest/gtest.h>

#include "engine/ui/ui.h"
#include "tests/engine/render/display_fixture.h"

namespace kel::test {
namespace {

struct Size {
  int width, height;
};

// gtest builds a new fixture for each test and each window size, so every run starts with its own
// window and scene and with clicks at 0. Layout is given in canvas units, while the tests measure
// in window pixels and get the expected place from ScreenRect().
class UiDrawTest : public DisplayTest, public ::testing::WithParamInterface<Size> {
 protected:
  void SetUp() override {
    OpenWindow(GetParam().width, GetParam().height);
    engine->AddSystem(std::make_unique<EventSystem>());
    LoadScene("page", [this] {
      GameObject* canvas = &CameraAndCanvas({800, 600});
      // A button right of centre, a bar left of it, a label along the top.
      RectTransform& b = CreateUiObject("Play", canvas->transform());
      b.SetSizeDelta({160, 80});
      // Button and bar must not overlap, or one would hide part of the other: around the canvas
      // centre the button spans y -140 to -60 and the bar 70 to 130.
      b.SetAnchoredPosition({200, -100});
      b.gameObject().AddComponent<Image>()->color = {0, 0, 1, 1};
      b.gameObject().AddComponent<Button>()->onClick.Add([this] { ++clicks; });
      RectTransform& bar = CreateUiObject("Bar", canvas->transform());
      bar.SetSizeDelta({400, 60});
      bar.SetAnchoredPosition({-100, 100});
      auto* img = bar.gameObject().AddComponent<Image>();
      img->color = {1, 0.5f, 0, 1};
      img->type = Image::Type::Filled;
      img->fillMethod = Image::FillMethod::Horizontal;
      img->SetFillAmount(0.5f);
      RectTransform& label = CreateUiObject("Label", canvas->transform());
      // Both anchors sit on the top edge and span its whole width, so the 0 in the size means "as
      // wide as the canvas"; 80 high and moved down by 40, the label fills the top 80 units.
      label.SetAnchors({0, 1}, {1, 1});
      label.SetSizeDelta({0, 80});
      label.SetAnchoredPosition({0, -40});
      auto* t = label.gameObject().AddComponent<Text>();
      t->text = "RESULT";
      t->fontSize = 48;
      t->color = Color::White();
      t->alignment = TextAnchor::MiddleCenter;
    });
    Frames(2);
  }

  int clicks = 0;
};

// Alpha is not compared. The slack of 0.06 is about 15 steps of an 8-bit channel, enough for the
// rounding of 0.5 in the orange.
bool IsColor(Color c, Color want) {
  return std::fabs(c.r - want.r) < 0.06f && std::fabs(c.g - want.g) < 0.06f && std::fabs(c.b - want.b) < 0.06f;
}

TEST_P(UiDrawTest, ClickAtTheDrawnButtonRunsItsListener) {
  Rect r = GameObject::Find("Canvas/Play")->GetComponent<RectTransform>()->ScreenRect();
  // Find the button's blue on screen, as a person would, and click its middle.
  int x0 = 1 << 20, x1 = -1, y0 = 1 << 20, y1 = -1;
  // The minima start far above any pixel index and the maxima at -1, so the first blue pixel sets
  // all four, and an x1 still at -1 means none was found.
  for (int y = 0; y < GetParam().height; ++y)
    for (int x = 0; x < GetParam().width; ++x)
      if (IsColor(PixelFromBottom(x, y), {0, 0, 1, 1})) {
        x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y), y1 = std::max(y1, y);
      }
  ASSERT_GE(x1, 0) << "the button is not drawn";
  EXPECT_NEAR(x0, r.x, 1.5f);
  // x1 is the index of the last blue pixel, so the edge lies one further: a rect from 10 to 20
  // covers pixels 10 to 19.
  EXPECT_NEAR(x1 + 1, r.XMax(), 1.5f);
  EXPECT_NEAR(y0, r.y, 1.5f);
  EXPECT_NEAR(y1 + 1, r.YMax(), 1.5f);
  // Rows were counted from the bottom but clicks count from the top: in a 300-pixel window row 100
  // becomes 300 - 1 - 100 = 199.
  int cx = (x0 + x1) / 2, cyFromTop = GetParam().height - 1 - (y0 + y1) / 2;
  // Press and release are pushed apart with frames between them, so the button is seen held before
  // it is let go.
  PushClick(cx, cyFromTop, true);
  Frames(2);
  PushClick(cx, cyFromTop, false);
  Frames(2);
  EXPECT_EQ(clicks, 1);
  // A click beside it does nothing.
  PushClick(x1 + 20, cyFromTop, true);
  Frames(2);
  PushClick(x1 + 20, cyFromTop, false);
  Frames(2);
  EXPECT_EQ(clicks, 1);
}

TEST_P(UiDrawTest, HalfFilledImageCoversItsLeftHalf) {
  Rect r = GameObject::Find("Canvas/Bar")->GetComponent<RectTransform>()->ScreenRect();
  const Color orange{1, 0.5f, 0, 1};
  int y = static_cast<int>(r.Center().y);
  // The samples at 45% and 55% stay 5% of the width away from the cut at 50%, so rounding at the
  // edge cannot flip them.
  EXPECT_TRUE(IsColor(PixelFromBottom(static_cast<int>(r.x + r.width * 0.05f), y), orange));
  EXPECT_TRUE(IsColor(PixelFromBottom(static_cast<int>(r.x + r.width * 0.45f), y), orange));
  EXPECT_TRUE(IsColor(PixelFromBottom(static_cast<int>(r.x + r.width * 0.55f), y), Color::Black()));
  EXPECT_TRUE(IsColor(PixelFromBottom(static_cast<int>(r.x + r.width * 0.95f), y), Color::Black()));
}

TEST_P(UiDrawTest, TextShowsInsideItsRect) {
  Rect r = GameObject::Find("Canvas/Label")->GetComponent<RectTransform>()->ScreenRect();
  int inside = 0, outside = 0;
  for (int y = 0; y < GetParam().height; ++y)
    for (int x = 0; x < GetParam().width; ++x) {
      Color c = PixelFromBottom(x, y);
      // Only near-white passes: the button has no red and the bar no blue, so the pixels counted
      // come from the label. Each is tested against the rect at its centre, hence the added 0.5.
      if (c.r > 0.7f && c.g > 0.7f && c.b > 0.7f)
        (r.Contains({static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f}) ? inside : outside)++;
    }
  EXPECT_GT(inside, 100);
  EXPECT_EQ(outside, 0);
}

// 400x300 has the 4:3 shape of the {800, 600} canvas size, 640x360 is wider, so placement is
// checked with and without a change of shape.
INSTANTIATE_TEST_SUITE_P(TwoWindowSizes, UiDrawTest, ::testing::Values(Size{400, 300}, Size{640, 360}),
                         [](const auto& info) { return std::to_string(info.param.width) + "x" + std::to_string(info.param.height); });

}  // namespace
}  // namespace kel::test
