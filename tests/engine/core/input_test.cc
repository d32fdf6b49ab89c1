// Queued device events become frame state: "went down" lasts exactly one frame.
#include <gtest/gtest.h>

#include "engine/input/input.h"
#include "tests/support/engine_fixture.h"

namespace kel::test {
namespace {

class InputTest : public EngineTest {};

TEST_F(InputTest, KeyDownLastsOneFrame) {
  engine->Input().QueueKey(Key::Escape, true);
  EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
  Frames(1);
  EXPECT_TRUE(Input::GetKeyDown(Key::Escape));
  EXPECT_TRUE(Input::GetKey(Key::Escape));
  Frames(1);
  EXPECT_FALSE(Input::GetKeyDown(Key::Escape));
  EXPECT_TRUE(Input::GetKey(Key::Escape));
  engine->Input().QueueKey(Key::Escape, false);
  Frames(1);
  EXPECT_TRUE(Input::GetKeyUp(Key::Escape));
  EXPECT_FALSE(Input::GetKey(Key::Escape));
}

TEST_F(InputTest, TapBetweenFramesIsSeen) {
  engine->Input().QueueKey(Key::Space, true);
  engine->Input().QueueKey(Key::Space, false);
  Frames(1);
  EXPECT_TRUE(Input::GetKeyDown(Key::Space));
  EXPECT_TRUE(Input::GetKeyUp(Key::Space));
}

TEST_F(InputTest, MouseIsFingerZeroAndAxesCombine) {
  engine->Input().QueueMouseMove({100, 200});
  engine->Input().QueueMouseButton(0, true);
  engine->Input().QueueKey(Key::Right, true);
  Frames(1);
  ASSERT_EQ(Input::TouchCount(), 1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Began);
  EXPECT_EQ(Input::GetTouch(0).position, (Vector2{100, 200}));
  EXPECT_EQ(Input::GetAxis("Horizontal"), 1.f);
  engine->Input().QueueGamepadAxis(GamepadAxis::LeftY, 1.f);  // stick down
  engine->Input().QueueMouseMove({110, 200});
  Frames(1);
  EXPECT_EQ(Input::GetTouch(0).phase, TouchPhase::Moved);
  EXPECT_EQ(Input::GetAxis("Vertical"), -1.f);
}

}  // namespace
}  // namespace kel::test
