// Anchors, pivots and the canvas scaler place rects where hand arithmetic says, and a screen
// resize keeps anchored positions.
#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

namespace kel {
namespace {

class LayoutTest : public test::UiTest {};

void ExpectRect(const Rect& got, const Rect& want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
  EXPECT_NEAR(got.width, want.width, 1e-3f);
  EXPECT_NEAR(got.height, want.height, 1e-3f);
}

TEST_F(LayoutTest, AnchorsAndPivotsAcrossTwoScreenSizes) {
  // Reference 800 × 600 matched on width: 1600 × 900 is scale 2 (canvas 800 × 450 units),
  // 800 × 600 is scale 1.
  Screen::SetSize(1600, 900);
  Transform& root = canvas->transform();
  RectTransform& corner = CreateUiObject("Corner", root);  // top-right, hung from its corner
  corner.SetAnchors({1, 1}, {1, 1});
  corner.SetPivot({1, 1});
  corner.SetSizeDelta({100, 50});
  corner.SetAnchoredPosition({-10, -20});
  RectTransform& band = CreateUiObject("Band", root);  // lower half, 10 units in from each side
  band.SetAnchors({0, 0}, {1, 0.5f});
  band.SetSizeDelta({-20, 0});
  band.SetAnchoredPosition({0, 0});
  RectTransform& badge = CreateUiObject("Badge", corner.transform());  // in the corner's lower-left
  badge.SetAnchors({0, 0}, {0, 0});
  badge.SetPivot({0, 0});
  badge.SetSizeDelta({20, 10});
  badge.SetAnchoredPosition({5, 5});
  Frames(1);

  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 2.f);
  ExpectRect(corner.ScreenRect(), {1380, 760, 200, 100});
  ExpectRect(band.ScreenRect(), {20, 0, 1560, 450});
  ExpectRect(badge.ScreenRect(), {1390, 770, 40, 20});

  Screen::SetSize(800, 600);
  Frames(1);
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.f);
  ExpectRect(corner.ScreenRect(), {690, 530, 100, 50});
  ExpectRect(band.ScreenRect(), {10, 0, 780, 300});
  ExpectRect(badge.ScreenRect(), {695, 535, 20, 10});
  EXPECT_EQ(corner.AnchoredPosition(), (Vector2{-10, -20}));
  EXPECT_EQ(badge.AnchoredPosition(), (Vector2{5, 5}));
}

TEST_F(LayoutTest, StretchedChildFillsAParentWhosePivotIsOffCentre) {
  // A 180 × 52 bar hung from the bottom of the screen by its bottom edge, 20 units up; its
  // label stretches over it. Whatever order the values are set in, the label covers the bar.
  for (bool barFirst : {false, true}) {
    RectTransform& bar = CreateUiObject("Bar", canvas->transform());
    auto setBar = [&] {
      bar.SetAnchors({0.5f, 0}, {0.5f, 0});
      bar.SetPivot({0.5f, 0});
      bar.SetSizeDelta({180, 52});
      bar.SetAnchoredPosition({0, 20});
    };
    if (barFirst) setBar();
    RectTransform& label = CreateUiObject("Label", bar.transform());
    label.SetAnchoredPosition({0, 0});
    label.SetAnchors({0, 0}, {1, 1});
    label.SetSizeDelta({0, 0});
    if (!barFirst) setBar();
    Frames(1);
    ExpectRect(bar.ScreenRect(), {310, 20, 180, 52});
    ExpectRect(label.ScreenRect(), {310, 20, 180, 52});
    Destroy(&bar.gameObject());
  }
}

TEST_F(LayoutTest, ScalerBlendsWidthAndHeightLogarithmically) {
  scaler->matchWidthOrHeight = 0.5f;
  // 1600 / 800 = 2 on width, 600 / 600 = 1 on height: 2^((1 + 0) / 2) = √2.
  EXPECT_NEAR(scaler->ScaleFor(1600, 600), 1.41421f, 1e-4f);
  scaler->matchWidthOrHeight = 1;
  EXPECT_NEAR(scaler->ScaleFor(1600, 1200), 2.f, 1e-6f);
}

TEST_F(LayoutTest, DrawOrderIsHierarchyOrderAndMasksClip) {
  Transform& root = canvas->transform();
  RectTransform& viewport = AddRect("Viewport", root, {0, 0}, {200, 100});
  viewport.gameObject().AddComponent<RectMask2D>();
  viewport.gameObject().AddComponent<Image>();
  RectTransform& content = AddRect("Content", viewport.transform(), {150, 0}, {200, 100});
  content.gameObject().AddComponent<Image>();
  RectTransform& after = AddRect("After", root, {0, 0}, {10, 10});
  after.gameObject().AddComponent<Text>();
  Frames(1);

  const auto& list = events->DrawList();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].graphic->Name(), "Viewport");
  EXPECT_EQ(list[1].graphic->Name(), "Content");
  EXPECT_EQ(list[2].graphic->Name(), "After");
  // The viewport spans 300 … 500 × 250 … 350; the content's left half sticks out to the right.
  ASSERT_TRUE(content.HasClip());
  ExpectRect(content.ClipRect(), {300, 250, 200, 100});
  EXPECT_TRUE(content.ContainsScreenPoint({480, 300}));
  EXPECT_FALSE(content.ContainsScreenPoint({520, 300}));
}

}  // namespace
}  // namespace kel
