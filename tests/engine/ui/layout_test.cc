// Anchors, pivots and the canvas scaler place rects where hand arithmetic says, a screen
// resize keeps anchored positions, and each frame's layout (only what changed placed again)
// leaves what a layout afresh would.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "tests/engine/ui/ui_fixture.h"

namespace kel {
namespace {

// Compares rects placed by the UI with numbers worked out by hand, in screen pixels with y
// pointing up. A rect's place comes from its parent's rect, its anchors, pivot, size delta and
// anchored position, and the canvas scale then turns units into pixels. Most tests set these
// values, run a frame so that layout happens, and read the result back. The last test has no
// numbers of its own: it takes what a frame left and holds it against a full RefreshLayout.
class LayoutTest : public test::UiTest {};

// Compares field by field within a thousandth of a pixel, since the rects come out of float
// arithmetic, and a failure shows which field is off.
void ExpectRect(const Rect& got, const Rect& want) {
  EXPECT_NEAR(got.x, want.x, 1e-3f);
  EXPECT_NEAR(got.y, want.y, 1e-3f);
  EXPECT_NEAR(got.width, want.width, 1e-3f);
  EXPECT_NEAR(got.height, want.height, 1e-3f);
}

// The scale follows every one of the scaler's settings and the screen's size, each change seen
// by the next question.
TEST_F(LayoutTest, TheScaleFollowsTheScalersSettingsAndTheScreen) {
  struct Case {
    const char* name;
    std::function<void()> change;
    float scale;
  };
  // The changes pile up, so the order matters. The third case still has the 1600 × 600 screen of
  // the second and gives 600 / 600 = 1; the fourth halves the reference height and gives 600 / 300
  // = 2.
  const Case cases[] = {
      {"800 x 600 at its reference", [&] { Screen::SetSize(800, 600); }, 1.f},
      {"twice as wide", [&] { Screen::SetSize(1600, 600); }, 2.f},
      {"matched on height", [&] { scaler->matchWidthOrHeight = 1.f; }, 1.f},
      {"a reference half as high", [&] { scaler->referenceResolution = {800, 300}; }, 2.f},
      {"constant pixel size",
       [&] {
         scaler->uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
         // This factor stays set when the next case goes back to scaling with the screen. That
         // case expects 2 again, so the factor may count only in constant pixel size.
         scaler->scaleFactor = 3.f;
       },
       3.f},
      {"scaled with the screen again",
       [&] { scaler->uiScaleMode = CanvasScaler::ScaleMode::ScaleWithScreenSize; }, 2.f},
  };
  for (const Case& k : cases) {
    k.change();
    // No frame runs between the change and the question, so the scale can't wait for a layout to
    // catch up.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), k.scale) << k.name;
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), k.scale) << k.name << ", asked again";
  }
}

// A child placed with its parent's rect at hand lands where a placing that looks the rect up
// puts it, and reads back the same anchored position.
TEST_F(LayoutTest, PlacingWithTheParentsRectAtHandMatchesLookingItUp) {
  RectTransform& panel = CreateUiObject("Panel", canvas->transform());
  // Stretched anchors make the panel's size depend on the canvas: 0.6 × 800 - 30 = 450 wide and
  // 0.7 × 600 + 12 = 432 high. With the pivot off centre as well, a mix-up of pivot and centre
  // would show.
  panel.SetAnchors({0.1f, 0.2f}, {0.7f, 0.9f});
  panel.SetPivot({0.25f, 0.75f});
  panel.SetSizeDelta({-30, 12});
  struct Case {
    Vector2 anchorMin, anchorMax, pivot, position;
  };
  // A point anchor, a full stretch with a top-left pivot, and a part stretch with a bottom-right
  // pivot.
  const Case cases[] = {{{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {12.5f, -7.25f}},
                        {{0, 0}, {1, 1}, {0, 1}, {-3, 40}},
                        {{0.3f, 0}, {0.6f, 0.2f}, {1, 0}, {0.1f, 0.3f}}};
  for (const Case& k : cases) {
    RectTransform& looked = CreateUiObject("Looked", panel.transform());
    RectTransform& given = CreateUiObject("Given", panel.transform());
    for (RectTransform* r : {&looked, &given}) {
      r->SetAnchors(k.anchorMin, k.anchorMax);
      r->SetPivot(k.pivot);
    }
    looked.SetAnchoredPosition(k.position);
    // The rect passed in has to be the parent's present one; the panel isn't changed inside the
    // loop, so it holds for both children.
    given.SetAnchoredPosition(k.position, panel.LocalRect());
    EXPECT_EQ(given.transform().LocalPosition(), looked.transform().LocalPosition());
    EXPECT_EQ(given.AnchoredPosition(), looked.AnchoredPosition());
  }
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
  // The anchor is the screen's corner (1600, 900). The pivot hangs 10 and 20 units from it, at
  // (1580, 860), and the 200 × 100 pixel rect reaches left and down from there to (1380, 760).
  ExpectRect(corner.ScreenRect(), {1380, 760, 200, 100});
  // The anchors span 800 × 225 units. The size delta takes 20 off the width, 10 on each side,
  // which leaves 780 × 225 units, or 1560 × 450 pixels.
  ExpectRect(band.ScreenRect(), {20, 0, 1560, 450});
  ExpectRect(badge.ScreenRect(), {1390, 770, 40, 20});

  // Only the screen changes here. No rect is set again, so the new places must come from the next
  // frame's layout.
  Screen::SetSize(800, 600);
  Frames(1);
  EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 1.f);
  ExpectRect(corner.ScreenRect(), {690, 530, 100, 50});
  ExpectRect(band.ScreenRect(), {10, 0, 780, 300});
  ExpectRect(badge.ScreenRect(), {695, 535, 20, 10});
  // Anchored positions are in canvas units measured from the anchors, so neither the resize nor
  // the new scale may rewrite them.
  EXPECT_EQ(corner.AnchoredPosition(), (Vector2{-10, -20}));
  EXPECT_EQ(badge.AnchoredPosition(), (Vector2{5, 5}));
}

TEST_F(LayoutTest, StretchedChildFillsAParentWhosePivotIsOffCentre) {
  // A 180 × 52 bar hung from the bottom of the screen by its bottom edge, 20 units up; its
  // label stretches over it. Whatever order the values are set in, the label covers the bar.
  for (bool barFirst : {false, true}) {
    RectTransform& bar = CreateUiObject("Bar", canvas->transform());
    // Run either before the label exists or after it is fully set up. In the second order the
    // label's values were set against a different parent rect and have to be worked out again.
    auto setBar = [&] {
      bar.SetAnchors({0.5f, 0}, {0.5f, 0});
      bar.SetPivot({0.5f, 0});
      bar.SetSizeDelta({180, 52});
      bar.SetAnchoredPosition({0, 20});
    };
    if (barFirst) setBar();
    RectTransform& label = CreateUiObject("Label", bar.transform());
    // Set while the label still has its first anchors, so the zero offset must carry over when the
    // anchors are stretched on the next line.
    label.SetAnchoredPosition({0, 0});
    label.SetAnchors({0, 0}, {1, 1});
    label.SetSizeDelta({0, 0});
    if (!barFirst) setBar();
    Frames(1);
    ExpectRect(bar.ScreenRect(), {310, 20, 180, 52});
    // The bar's origin is its bottom edge, 26 units below its centre. A label left at the origin
    // would span y -6 … 46 instead of 20 … 72.
    ExpectRect(label.ScreenRect(), {310, 20, 180, 52});
    Destroy(&bar.gameObject());
  }
}

TEST_F(LayoutTest, ScalerBlendsWidthAndHeightLogarithmically) {
  // A plain average of the two ratios would give 1.5; blending their logarithms gives √2.
  scaler->matchWidthOrHeight = 0.5f;
  // 1600 / 800 = 2 on width, 600 / 600 = 1 on height: 2^((1 + 0) / 2) = √2.
  EXPECT_NEAR(scaler->ScaleFor(1600, 600), 1.41421f, 1e-4f);
  scaler->matchWidthOrHeight = 1;
  // Both ratios are 2 here (1600 / 800 and 1200 / 600). ScaleFor takes the size as arguments, so
  // the screen need not be resized.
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

  // A parent is drawn before its children, and a whole subtree before the parent's next sibling;
  // that is why Content comes ahead of After.
  const auto& list = events->DrawList();
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[0].graphic->Name(), "Viewport");
  EXPECT_EQ(list[1].graphic->Name(), "Content");
  EXPECT_EQ(list[2].graphic->Name(), "After");
  // The viewport spans 300 … 500 × 250 … 350; the content's left half sticks out to the right.
  ASSERT_TRUE(content.HasClip());
  ExpectRect(content.ClipRect(), {300, 250, 200, 100});
  // Content spans x 450 … 650 but shows only up to 500. The point at 480 is in both ranges; the
  // one at 520 is in the rect yet clipped away, so it must not count as a hit.
  EXPECT_TRUE(content.ContainsScreenPoint({480, 300}));
  EXPECT_FALSE(content.ContainsScreenPoint({520, 300}));
}

// What a layout left: each rect's corners and clip, and the draw list.
struct LaidOut {
  // Corners rather than upright rects, so that a turned or scaled element is compared by its real
  // outline.
  std::vector<std::array<Vector2, 4>> corners;
  std::vector<Rect> clips;
  std::vector<std::string> drawn;
  // Exact comparison, without a tolerance for the clips: placing only what changed has to end in
  // the same numbers as placing everything.
  bool operator==(const LaidOut& o) const {
    auto sameRects = [](const std::vector<Rect>& a, const std::vector<Rect>& b) {
      if (a.size() != b.size()) return false;
      for (std::size_t i = 0; i < a.size(); ++i)
        if (!(a[i].x == b[i].x && a[i].y == b[i].y && a[i].width == b[i].width && a[i].height == b[i].height)) return false;
      return true;
    };
    return corners == o.corners && sameRects(clips, o.clips) && drawn == o.drawn;
  }
};

// Copies everything out, names included, so a snapshot stays as it was when a later layout
// replaces the live values. Every pointer in `rects` must still be alive.
LaidOut Read(const std::vector<RectTransform*>& rects, const EventSystem& events) {
  LaidOut out;
  for (RectTransform* rt : rects) {
    out.corners.push_back(rt->ScreenCorners());
    // A rect without a clip still gets an entry, which keeps the clips in step with the corners.
    out.clips.push_back(rt->HasClip() ? rt->ClipRect() : Rect{});
  }
  for (const DrawItem& item : events.DrawList()) out.drawn.push_back(item.graphic ? item.graphic->Name() : "(gone)");
  return out;
}

// A frame's layout places again only what changed; whatever changed, it leaves what a layout
// afresh would.
TEST_F(LayoutTest, EachFramesLayoutMatchesALayoutAfresh) {
  Transform& root = canvas->transform();
  RectTransform& panel = AddRect("Panel", root, {-100, 50}, {300, 200});
  panel.gameObject().AddComponent<Image>();
  RectTransform& viewport = AddRect("Viewport", panel.transform(), {0, -20}, {200, 100});
  RectMask2D* mask = viewport.gameObject().AddComponent<RectMask2D>();
  RectTransform& content = AddRect("Content", viewport.transform(), {150, 0}, {200, 100});
  Image* contentImage = content.gameObject().AddComponent<Image>();
  RectTransform& label = AddRect("Label", content.transform(), {10, 10}, {50, 20});
  // Once the anchors stretch, the 50 × 20 size is added to the parent's: the label is 250 × 120 in
  // the 200 × 100 content, and grows to 310 × 140 when the content becomes 260 × 120.
  label.SetAnchors({0, 0}, {1, 1});
  label.gameObject().AddComponent<Text>();
  RectTransform& badge = AddRect("Badge", root, {200, -100}, {40, 40});
  badge.gameObject().AddComponent<Image>();
  GameObject* group = GameObject::Create("Group");  // an object without a rect between rects
  group->transform().SetParent(&root, false);
  RectTransform& inGroup = AddRect("InGroup", group->transform(), {0, 0}, {30, 30});
  inGroup.gameObject().AddComponent<Image>();
  const std::vector<RectTransform*> rects{&panel, &viewport, &content, &label, &badge, &inGroup};
  // Filled in by the change that brings the second canvas and used by the one after it, so those
  // two must stay in this order.
  GameObject* second = nullptr;

  // The changes run in order on the same tree and are not undone, except where a later entry
  // reverses an earlier one. A new entry therefore starts from all that the ones above it did.
  const std::pair<const char*, std::function<void()>> changes[] = {
      {"nothing", [] {}},
      {"a leaf moves", [&] { label.SetAnchoredPosition({4, 2}); }},
      {"a parent moves its subtree", [&] { panel.SetAnchoredPosition({-90, 40}); }},
      {"a parent turns and scales", [&] { panel.transform().SetLocalEulerAngles({0, 0, 15}), panel.transform().SetLocalScale({1.5f, 1, 1}); }},
      {"a parent grows: stretched children follow", [&] { content.SetSizeDelta({260, 120}); }},
      {"the mask moves: the clip follows", [&] { viewport.SetAnchoredPosition({10, -30}); }},
      {"the mask is turned off", [&] { mask->SetEnabled(false); }},
      {"the mask is turned on", [&] { mask->SetEnabled(true); }},
      {"a graphic is disabled", [&] { contentImage->SetEnabled(false); }},
      {"a graphic is enabled", [&] { contentImage->SetEnabled(true); }},
      {"an object without a rect moves", [&] { group->transform().SetLocalPosition({30, 30, 0}); }},
      {"an element is re-parented", [&] { badge.transform().SetParent(&panel.transform(), false); }},
      {"siblings are reordered", [&] { badge.transform().SetSiblingIndex(0); }},
      {"an element is hidden", [&] { content.gameObject().SetActive(false); }},
      {"an element is shown", [&] { content.gameObject().SetActive(true); }},
      {"anchors and pivot change", [&] { viewport.SetAnchors({0, 0}, {1, 0.5f}), viewport.SetPivot({0, 1}); }},
      {"a second canvas comes", [&] {
         // OnTop is not in `rects`, so the second canvas shows up in the comparison only through
         // the draw list.
         second = GameObject::Create("Second");
         second->AddComponent<Canvas>()->sortingOrder = 1;
         AddRect("OnTop", second->transform(), {0, 0}, {10, 10}).gameObject().AddComponent<Image>();
       }},
      {"the canvases change order", [&] { second->GetComponent<Canvas>()->sortingOrder = -1; }},
      {"the scaler changes", [&] { scaler->matchWidthOrHeight = 1, scaler->referenceResolution = {1000, 500}; }},
      {"the screen changes size", [&] { Screen::SetSize(1280, 720); }},
      {"an element goes", [&] { Destroy(&label.gameObject()); }},
  };
  std::vector<RectTransform*> live = rects;
  for (const auto& [name, change] : changes) {
    change();
    Frames(1);
    // The label's object is destroyed by now, so its pointer has to leave the list before Read
    // follows it.
    if (std::string(name) == "an element goes") live.erase(std::find(live.begin(), live.end(), &label));
    // Taken before RefreshLayout, which overwrites what the frame left. The refresh also gives the
    // next change a clean start, so a mismatch belongs to the change it is reported under.
    const LaidOut framed = Read(live, *events);
    events->RefreshLayout();
    EXPECT_EQ(framed, Read(live, *events)) << name;
  }
}

}  // namespace
}  // namespace kel
