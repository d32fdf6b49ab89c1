// Hit-testing and click delivery through the input queue.
#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

namespace kel {
namespace {

// Checks which object gets a press and release queued on the engine's input, and when the pair
// counts as a click. The tests build their pages on the fixture's 800 × 600 canvas at scale 1, so
// a child at {0, 0} of the canvas is centred on screen point (400, 300). Input is only queued and
// takes effect when Frames runs, so a press and its release go in separate frames. The buttons
// write through pointers to counters in the test body, which must outlive the clicks.
class EventsTest : public test::UiTest {};

TEST_F(EventsTest, TopmostButtonTakesTheClickUnlessBlocked) {
  enum Setup { kBothLive, kTopDisabled, kTopsParentInactive, kMissBoth };
  struct Case {
    Setup setup;
    Vector2 tap;
    int lowerClicks, upperClicks;
  } cases[] = {
      {kBothLive, {400, 300}, 0, 1},
      {kTopDisabled, {400, 300}, 0, 0},        // a disabled button still covers the one below
      {kTopsParentInactive, {400, 300}, 1, 0},  // an inactive panel's button is not there
      {kBothLive, {300, 300}, 1, 0},            // only the lower one is under the pointer
      {kMissBoth, {10, 10}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.setup));
    int lower = 0, upper = 0;
    Transform& root = canvas->transform();
    RectTransform& page = AddRect("Page", root, {0, 0}, {800, 600});
    MakeButton("Lower", page.transform(), {-50, 0}, {200, 100}, &lower);  // 250 … 450
    // Panel covers the whole page but has no graphic, so a tap at x 300 still passes through it to
    // Lower.
    RectTransform& panel = AddRect("Panel", page.transform(), {0, 0}, {800, 600});
    Button* top = MakeButton("Upper", panel.transform(), {50, 0}, {200, 100}, &upper);  // 350 … 550
    if (c.setup == kTopDisabled) top->SetInteractable(false);
    if (c.setup == kTopsParentInactive) panel.gameObject().SetActive(false);
    Tap(c.tap);
    EXPECT_EQ(lower, c.lowerClicks);
    EXPECT_EQ(upper, c.upperClicks);
    // The buttons point at this pass's counters and an old Upper would cover the next case's
    // Lower, so the page goes before the loop turns.
    Destroy(&page.gameObject());
    Frames(1);
  }
}

TEST_F(EventsTest, AClickOnAButtonsLabelReachesTheButtonOnceAndIsLogged) {
  int clicks = 0;
  Button* play = MakeButton("Play", canvas->transform(), {0, 0}, {200, 80}, &clicks);
  // The label lies over the button's centre, so the tap meets it first and the click has to pass
  // up to its parent.
  RectTransform& label = AddRect("Label", play->transform(), {0, 0}, {180, 60});
  label.gameObject().AddComponent<Text>()->text = "PLAY";
  std::vector<std::string> heard;
  events->clicked.Add([&](const std::string& path) { heard.push_back(path); });
  Tap({400, 300});
  EXPECT_EQ(clicks, 1);
  EXPECT_EQ(events->ClickLog(), std::vector<std::string>{"Canvas/Play"});
  EXPECT_EQ(heard, std::vector<std::string>{"Canvas/Play"});
}

TEST_F(EventsTest, ReleasingElsewhereIsNoClick) {
  int a = 0, b = 0;
  MakeButton("A", canvas->transform(), {-200, 0}, {100, 100}, &a);
  MakeButton("B", canvas->transform(), {200, 0}, {100, 100}, &b);
  engine->Input().QueueMouseMove({200, 300});
  engine->Input().QueueMouseButton(0, true);
  Frames(1);
  // A spans x 150 … 250 and B 550 … 650: the press lands on one and the release on the other, and
  // neither may count it.
  engine->Input().QueueMouseMove({600, 300});
  engine->Input().QueueMouseButton(0, false);
  Frames(1);
  EXPECT_EQ(a + b, 0);
  EXPECT_TRUE(events->ClickLog().empty());
}

TEST_F(EventsTest, DraggingAScrollRowMovesItsContentAndCancelsTheButtonUnderThePointer) {
  RectTransform& view = AddRect("View", canvas->transform(), {0, 0}, {400, 100});
  view.gameObject().AddComponent<Image>();
  view.gameObject().AddComponent<RectMask2D>();
  RectTransform& content = AddRect("Content", view.transform(), {200, 0}, {800, 100});  // left edges meet
  auto* scroll = view.gameObject().AddComponent<ScrollRect>();
  scroll->content = &content;
  scroll->vertical = false;
  int clicks = 0;
  MakeButton("Item", content.transform(), {-300, 0}, {100, 100}, &clicks);  // screen 250 … 350
  Frames(1);

  engine->Input().QueueMouseMove({300, 300});
  engine->Input().QueueMouseButton(0, true);
  Frames(1);
  engine->Input().QueueMouseMove({270, 300});
  Frames(1);
  // The row has followed the pointer, so Item now spans 190 … 290 and the release at 240 is still
  // over it. Only the drag keeps this from being a click.
  engine->Input().QueueMouseMove({240, 310});
  Frames(1);
  engine->Input().QueueMouseButton(0, false);
  Frames(1);

  EXPECT_EQ(clicks, 0);
  EXPECT_EQ(content.AnchoredPosition(), (Vector2{140, 0}));  // 60 px left, no vertical move
  // Clamped: a drag to the right cannot pull the row's left edge into the view.
  engine->Input().QueueMouseButton(0, true);
  Frames(1);
  // The pointer was left at x 240, so this pulls 300 right: 140 + 300 would be 440, but the
  // content stops at 200, where the left edges meet.
  engine->Input().QueueMouseMove({540, 300});
  Frames(1);
  engine->Input().QueueMouseButton(0, false);
  Frames(1);
  EXPECT_EQ(content.AnchoredPosition(), (Vector2{200, 0}));
}

}  // namespace
}  // namespace kel
