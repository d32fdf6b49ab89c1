// Keyboard and gamepad focus: arrows and the d-pad move the selection to the control in that
// direction that a tap could reach; Enter and A press it; the focus mark follows it.
#include <gtest/gtest.h>

#include <set>

#include "tests/engine/ui/ui_fixture.h"

namespace kel {
namespace {

class NavigationTest : public test::UiTest {
 protected:
  // A 3 × 3 grid of buttons 200 apart around the centre, named by row and column ("B11" in
  // the middle, "B00" top-left).
  void BuildGrid() {
    for (int row = 0; row < 3; ++row)
      for (int col = 0; col < 3; ++col) {
        std::string name = "B" + std::to_string(row) + std::to_string(col);
        grid[row][col] = MakeButton(name, canvas->transform(), {(col - 1) * 200.f, (1 - row) * 150.f}, {120, 60}, &clicks[row][col]);
      }
  }
  void Press(Key key) {
    engine->Input().QueueKey(key, true);
    Frames(1);
    engine->Input().QueueKey(key, false);
    Frames(1);
  }
  void PressPad(GamepadButton b) {
    engine->Input().QueueGamepadButton(b, true);
    Frames(1);
    engine->Input().QueueGamepadButton(b, false);
    Frames(1);
  }
  std::string Selected() const {
    GameObject* go = events->CurrentSelectedGameObject();
    return go ? go->Name() : "";
  }

  Button* grid[3][3] = {};
  int clicks[3][3] = {};
};

TEST_F(NavigationTest, ArrowsMoveTheSelectionAcrossTheGrid) {
  BuildGrid();
  Frames(1);
  struct Step {
    Key key;
    const char* selected;
  } steps[] = {
      {Key::Down, "B11"},   // nothing selected: the control nearest the centre
      {Key::Up, "B01"},    {Key::Up, "B01"},  // nothing further up: stays
      {Key::Left, "B00"},  {Key::Down, "B10"}, {Key::Down, "B20"},
      {Key::Right, "B21"}, {Key::Right, "B22"}, {Key::Up, "B12"},
  };
  for (const Step& s : steps) {
    Press(s.key);
    EXPECT_EQ(Selected(), s.selected);
  }
  EXPECT_TRUE(grid[1][2]->IsSelected());
  EXPECT_FALSE(grid[1][1]->IsSelected());
  EXPECT_EQ(grid[1][2]->CurrentState(), Selectable::State::Selected);
}

TEST_F(NavigationTest, EnterAndGamepadAPressTheSelectedButtonLikeATap) {
  BuildGrid();
  Frames(1);
  Press(Key::Return);  // the first press only selects
  EXPECT_EQ(Selected(), "B11");
  EXPECT_EQ(clicks[1][1], 0);
  Press(Key::Return);
  PressPad(GamepadButton::DpadRight);
  PressPad(GamepadButton::South);
  EXPECT_EQ(clicks[1][1], 1);
  EXPECT_EQ(clicks[1][2], 1);
  EXPECT_EQ(events->ClickLog(), (std::vector<std::string>{"Canvas/B11", "Canvas/B12"}));
}

TEST_F(NavigationTest, OnlyControlsATapCouldReachAreVisited) {
  BuildGrid();
  grid[1][2]->SetInteractable(false);                // skipped: not interactable
  grid[0][1]->gameObject().SetActive(false);         // skipped: hidden
  // A dimming panel over the bottom row, as a pop-up's background would lie.
  RectTransform& cover = AddRect("Cover", canvas->transform(), {0, -150}, {800, 100});
  cover.gameObject().AddComponent<Image>();
  Frames(1);
  std::set<std::string> visited;
  for (Key k : {Key::Right, Key::Right, Key::Up, Key::Left, Key::Left, Key::Down, Key::Down, Key::Right, Key::Right,
                Key::Up, Key::Left, Key::Down, Key::Left, Key::Up, Key::Right}) {
    Press(k);
    visited.insert(Selected());
  }
  EXPECT_EQ(visited, (std::set<std::string>{"B00", "B02", "B10", "B11"}));
}

TEST_F(NavigationTest, ASelectionThatGoesAwayIsReplacedByTheNearestControl) {
  BuildGrid();
  Frames(1);
  Press(Key::Left);
  Press(Key::Left);
  EXPECT_EQ(Selected(), "B10");
  grid[1][0]->gameObject().SetActive(false);  // its page closed
  Frames(1);
  Press(Key::Down);
  EXPECT_EQ(Selected(), "B11");
}

TEST_F(NavigationTest, TheLeftStickStepsOncePerPush) {
  BuildGrid();
  Frames(1);
  Press(Key::Down);  // B11
  engine->Input().QueueGamepadAxis(GamepadAxis::LeftX, 0.9f);
  Frames(5);  // held: one step only
  EXPECT_EQ(Selected(), "B12");
  engine->Input().QueueGamepadAxis(GamepadAxis::LeftX, 0);
  Frames(1);
  engine->Input().QueueGamepadAxis(GamepadAxis::LeftX, -0.9f);
  Frames(1);
  EXPECT_EQ(Selected(), "B11");
}

TEST_F(NavigationTest, TheFocusFrameCoversTheSelectionWhileKeysAreInUseAndHidesOnMouseMove) {
  BuildGrid();
  RectTransform& frameRect = AddRect("Focus", canvas->transform(), {0, 0}, {10, 10});
  auto* frameImage = frameRect.gameObject().AddComponent<Image>();
  frameImage->raycastTarget = false;
  auto* frame = frameRect.gameObject().AddComponent<FocusFrame>();
  frame->padding = 5;
  Frames(2);
  EXPECT_FALSE(frameImage->Enabled());
  Press(Key::Right);  // B11, centred at (400, 300), 120 × 60
  Rect r = frameRect.ScreenRect();
  EXPECT_TRUE(frameImage->Enabled());
  EXPECT_FLOAT_EQ(r.x, 335);
  EXPECT_FLOAT_EQ(r.y, 265);
  EXPECT_FLOAT_EQ(r.width, 130);
  EXPECT_FLOAT_EQ(r.height, 70);
  // A pop-up's background over the selection: the mark goes until the focus moves again.
  RectTransform& cover = AddRect("Cover", canvas->transform(), {0, 0}, {800, 600});
  cover.gameObject().AddComponent<Image>();
  frameRect.transform().SetAsLastSibling();
  Frames(2);
  EXPECT_FALSE(frameImage->Enabled());
  Destroy(&cover.gameObject());
  Frames(2);
  EXPECT_TRUE(frameImage->Enabled());
  engine->Input().QueueMouseMove({20, 20});
  Frames(2);
  EXPECT_FALSE(frameImage->Enabled());
}

TEST_F(NavigationTest, NavigationOffLeavesTheKeysAlone) {
  BuildGrid();
  events->sendNavigationEvents = false;
  Frames(1);
  Press(Key::Down);
  Press(Key::Return);
  EXPECT_EQ(Selected(), "");
  EXPECT_EQ(clicks[1][1], 0);
}

}  // namespace
}  // namespace kel
