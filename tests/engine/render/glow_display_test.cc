// Radial glows in a window: one drawn over a backdrop shows as the backdrop blended over what is
// below and the glow blended over that, pixel by pixel, the backdrop filling its parent's rect
// and nothing beyond; one without a backdrop leaves all beyond its ellipse as it was.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/ui.h"
#include "tests/engine/render/display_fixture.h"

namespace kel::test {
namespace {

constexpr Color kGround{0.2f, 0.8f, 0.4f, 1};  // 51, 204, 102: exact in a byte
constexpr Color kLight{1.f, 0.6f, 0.2f, 0.8f};
constexpr Color kBackdrop{0.1f, 0.05f, 0.5f, 0.6f};
constexpr Vector2 kGlowAt{10, 0}, kGlowSize{200, 120}, kCoverSize{260, 180};

RectTransform& Place(Transform& parent, std::string name, Vector2 at, Vector2 size) {
  RectTransform& rect = CreateUiObject(std::move(name), parent);
  rect.SetSizeDelta(size);
  rect.SetAnchoredPosition(at);
  return rect;
}

Color Over(Color top, float alpha, Color under) {
  return {top.r * alpha + under.r * (1 - alpha), top.g * alpha + under.g * (1 - alpha), top.b * alpha + under.b * (1 - alpha), 1};
}

float Difference(Color a, Color b) { return std::max({std::fabs(a.r - b.r), std::fabs(a.g - b.g), std::fabs(a.b - b.b)}); }

class GlowDisplayTest : public DisplayTest {
 protected:
  void Show(bool backdrop) {
    OpenWindow(320, 240);
    engine->AddSystem(std::make_unique<EventSystem>());  // lays the page out
    LoadScene("page", [backdrop] {
      Transform& canvas = CameraAndCanvas({320, 240}).transform();
      RectTransform& ground = CreateUiObject("Ground", canvas);
      ground.SetAnchors({0, 0}, {1, 1});
      ground.SetSizeDelta({0, 0});
      ground.gameObject().AddComponent<Image>()->color = kGround;
      RectTransform& cover = Place(canvas, "Cover", {0, 0}, kCoverSize);
      auto* glow = Place(cover.transform(), "Glow", kGlowAt, kGlowSize).gameObject().AddComponent<RadialGlow>();
      glow->color = kLight;
      if (backdrop) glow->backdrop = kBackdrop;
    });
    Frames(2);
  }

  // What the pixel whose corner is `offset` from the window's centre should show: the
  // backdrop over the ground within the cover, and the glow over that.
  static Color Expected(Vector2 offset, bool backdrop) {
    const float x = offset.x + 0.5f, y = offset.y + 0.5f;  // the pixel's centre
    Color c = kGround;
    if (backdrop && std::fabs(x) < kCoverSize.x / 2 && std::fabs(y) < kCoverSize.y / 2) c = Over(kBackdrop, kBackdrop.a, c);
    const float d = std::hypot((x - kGlowAt.x) / (kGlowSize.x / 2), (y - kGlowAt.y) / (kGlowSize.y / 2));
    const float k = 1 - std::min(d, 1.f);
    return Over(kLight, kLight.a * k * k, c);
  }

  void ExpectAtProbes(bool backdrop);
};

// Offsets from the window's centre: the glow's centre, within it, at and past its edge, past
// the cover's edge.
constexpr Vector2 kProbes[] = {{10, 0}, {60, 0}, {10, 30}, {-40, -20}, {105, 40}, {120, 0}, {-125, 85}, {140, 0}, {0, 100}};

void GlowDisplayTest::ExpectAtProbes(bool backdrop) {
  for (Vector2 p : kProbes) {
    SCOPED_TRACE(testing::Message() << "at " << p.x << ", " << p.y);
    const Color seen = PixelFromBottom(160 + static_cast<int>(p.x), 120 + static_cast<int>(p.y));
    EXPECT_LT(Difference(seen, Expected(p, backdrop)), 2.5f / 255);
  }
}

TEST_F(GlowDisplayTest, OverABackdropItShowsAsTheBackdropAndTheGlowBlendedInTurn) {
  Show(true);
  ExpectAtProbes(true);
  // The backdrop shows where the glow is gone, and not beyond the cover.
  EXPECT_GT(Difference(PixelFromBottom(160 + 120, 120), kGround), 0.2f);
  EXPECT_LT(Difference(PixelFromBottom(160 + 140, 120), kGround), 1.5f / 255);
}

TEST_F(GlowDisplayTest, WithoutABackdropNothingChangesBeyondItsEllipse) {
  Show(false);
  ExpectAtProbes(false);
}

}  // namespace
}  // namespace kel::test
