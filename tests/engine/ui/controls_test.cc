// Toggles and groups, drop-downs, sliders, button tints and fill amounts, driven by taps.
#include <gtest/gtest.h>

#include "tests/engine/ui/ui_fixture.h"

namespace kel {
namespace {

class ControlsTest : public test::UiTest {};

TEST_F(ControlsTest, AToggleGroupKeepsOneToggleOn) {
  auto* group = canvas->gameObject().AddComponent<ToggleGroup>();
  std::vector<Toggle*> toggles;
  std::vector<std::string> heard;
  for (int i = 0; i < 3; ++i) {
    // Offsets are taken from the canvas centre, which is at (400, 300), so the toggles sit at x =
    // 200, 400 and 600.
    RectTransform& rt = AddRect("Lang" + std::to_string(i), canvas->transform(), {-200.f + 200.f * i, 0}, {100, 100});
    rt.gameObject().AddComponent<Image>();
    Toggle* t = rt.gameObject().AddComponent<Toggle>();
    // The starting state is set before the toggle joins the group and gets its listener, so the
    // setup leaves nothing in heard.
    t->SetIsOnWithoutNotify(i == 0);
    t->SetGroup(group);
    t->onValueChanged.Add([&heard, i](bool on) { heard.push_back(std::to_string(i) + (on ? "+" : "-")); });
    toggles.push_back(t);
  }
  Tap({600, 300});  // the third
  // The order counts: the old toggle reports off before the new one reports on.
  EXPECT_EQ(heard, (std::vector<std::string>{"0-", "2+"}));
  Tap({600, 300});  // the one that is on stays on
  EXPECT_TRUE(toggles[2]->IsOn());
  EXPECT_FALSE(toggles[0]->IsOn());
  EXPECT_EQ(group->ActiveToggles(), std::vector<Toggle*>{toggles[2]});
  // The second tap changed nothing, so no listener ran.
  EXPECT_EQ(heard.size(), 2u);
}

TEST_F(ControlsTest, ADropdownOpensItsListAndTakesTheTappedOption) {
  RectTransform& rt = AddRect("Languages", canvas->transform(), {0, 100}, {200, 40});  // 300 … 500 × 380 … 420
  rt.gameObject().AddComponent<Image>();
  RectTransform& caption = AddRect("Label", rt.transform(), {0, 0}, {180, 40});
  Text* label = caption.gameObject().AddComponent<Text>();
  // The label covers the middle of the drop-down, where the test taps; as a raycast target it
  // would be hit in place of the drop-down's own image.
  label->raycastTarget = false;
  auto* dd = rt.gameObject().AddComponent<Dropdown>();
  dd->options = {{"ENGLISH", nullptr}, {"FRENCH", nullptr}, {"GERMAN", nullptr}};
  dd->captionText = label;
  // The options were assigned directly, so the caption is brought up to date by hand. The listener
  // is added afterwards and hears only the tapped choice.
  dd->RefreshShownValue();
  std::vector<int> heard;
  dd->onValueChanged.Add([&](int v) { heard.push_back(v); });
  EXPECT_EQ(label->text, "ENGLISH");

  Tap({400, 400});
  ASSERT_TRUE(dd->IsExpanded());
  // The list hangs below the drop-down, one 40-pixel item each: item 2 spans 260 … 300.
  Tap({400, 280});
  EXPECT_FALSE(dd->IsExpanded());
  EXPECT_EQ(dd->Value(), 2);
  EXPECT_EQ(label->text, "GERMAN");
  EXPECT_EQ(heard, std::vector<int>{2});
  // The open list is a child of the canvas, not of the drop-down, and its items are named by index
  // and text.
  EXPECT_EQ(events->ClickLog(), (std::vector<std::string>{"Canvas/Languages", "Canvas/Dropdown List/Item 2: GERMAN"}));

  // A tap beside the open list closes it and changes nothing.
  Tap({400, 400});
  Tap({50, 50});
  // The list was open again before the tap at (50, 50), which lies outside both the list and the
  // drop-down.
  EXPECT_FALSE(dd->IsExpanded());
  EXPECT_EQ(dd->Value(), 2);
}

TEST_F(ControlsTest, ASliderFollowsThePointerAlongItsLength) {
  RectTransform& rt = AddRect("Volume", canvas->transform(), {0, 0}, {400, 20});  // 200 … 600
  rt.gameObject().AddComponent<Image>();
  auto* slider = rt.gameObject().AddComponent<Slider>();
  slider->minValue = 0;
  slider->maxValue = 10;
  slider->wholeNumbers = true;
  // The fill has no size of its own; the slider stretches it by moving its anchor.
  RectTransform& fill = AddRect("Fill", rt.transform(), {0, 0}, {0, 0});
  slider->fillRect = &fill;
  Tap({500, 300});  // three quarters along: 7.5, rounded
  EXPECT_EQ(slider->Value(), 8);
  // The fill follows the rounded value, 8 of 10, not the pointer's 0.75.
  EXPECT_FLOAT_EQ(fill.AnchorMax().x, 0.8f);
  // Values set from code are held to the range too.
  slider->SetValue(42);
  EXPECT_EQ(slider->Value(), 10);
}

TEST_F(ControlsTest, ButtonTintFollowsItsState) {
  int clicks = 0;
  Button* b = MakeButton("Buy", canvas->transform(), {0, 0}, {100, 100}, &clicks);
  Image* img = b->GetComponent<Image>();
  Frames(1);
  EXPECT_EQ(img->Tint(), b->colors.normalColor);
  // The move is queued before the press so that both are taken in one frame, with the pointer
  // already on the button.
  engine->Input().QueueMouseMove({400, 300});
  engine->Input().QueueMouseButton(0, true);
  Frames(1);
  EXPECT_EQ(img->Tint(), b->colors.pressedColor);
  engine->Input().QueueMouseButton(0, false);
  Frames(1);
  // After the release the pointer still rests on the button, so it is highlighted, not normal.
  EXPECT_EQ(img->Tint(), b->colors.highlightedColor);
  b->SetInteractable(false);
  // Switching the button off changes the tint at once, without a frame in between.
  EXPECT_EQ(img->Tint(), b->colors.disabledColor);
  EXPECT_EQ(clicks, 1);
}

TEST_F(ControlsTest, FillAmountIsClampedAndCutsTheVisibleRect) {
  RectTransform& rt = AddRect("Bar", canvas->transform(), {0, 0}, {200, 20});
  Image* bar = rt.gameObject().AddComponent<Image>();
  bar->type = Image::Type::Filled;
  bar->fillMethod = Image::FillMethod::Horizontal;
  bar->SetFillAmount(4.f / 6.f * 1.5f);  // a ramp count past its goal fills the bar
  EXPECT_EQ(bar->FillAmount(), 1.f);
  bar->SetFillAmount(0.25f);
  // The local rect is centred on 0 and runs from -100 to 100; a quarter of its 200 is 50, taken
  // from the left.
  EXPECT_EQ(bar->VisibleLocalRect(), (Rect{-100, -10, 50, 20}));
  bar->fillOrigin = Image::kOriginRightOrTop;
  // Filled from the right the same 50 units run from 50 to 100; the origin is a plain field, and
  // the next call takes it into account.
  EXPECT_EQ(bar->VisibleLocalRect(), (Rect{50, -10, 50, 20}));
}

}  // namespace
}  // namespace kel
