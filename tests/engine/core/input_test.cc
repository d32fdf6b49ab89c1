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

namespace kel::test {
namespace {

// The binding table: one key an action, one action a key; what a player chose survives a later
// definition; a key's name reads back as the key.
TEST(KeyBindingsTest, AKeyPressesOneActionAndThePlayersChoiceStays) {
  KeyBindings b;
  EXPECT_EQ(b.KeyOf("Forward"), Key::W);
  EXPECT_EQ(b.KeyOf("Jump"), Key::Space);
  b.Define("Dash", Key::Space);  // taken: the new action starts without a key
  EXPECT_EQ(b.KeyOf("Dash"), Key::Unknown);
  EXPECT_EQ(b.Bind("Dash", Key::Space), "Jump");
  EXPECT_EQ(b.KeyOf("Jump"), Key::Unknown);
  EXPECT_EQ(b.ActionOf(Key::Space), "Dash");
  b.Define("Dash", Key::Q);  // a later definition changes the default only
  EXPECT_EQ(b.KeyOf("Dash"), Key::Space);
  EXPECT_EQ(b.Bind("Forward", Key::I), "");
  b.ResetToDefaults();
  EXPECT_EQ(b.KeyOf("Forward"), Key::W);
  EXPECT_EQ(b.KeyOf("Jump"), Key::Space);
  EXPECT_EQ(b.KeyOf("Dash"), Key::Q);
  for (int k = static_cast<int>(Key::A); k < static_cast<int>(Key::Count); ++k) {
    const auto key = static_cast<Key>(k);
    EXPECT_FALSE(KeyName(key).empty()) << k;
    EXPECT_EQ(KeyFromName(KeyName(key)), key) << KeyName(key);
  }
  EXPECT_EQ(KeyFromName("left shift"), Key::LeftShift);
  EXPECT_EQ(KeyFromName("Hyper"), Key::Unknown);
  EXPECT_EQ(GamepadButtonName(GamepadButton::South), "A");
  EXPECT_EQ(GamepadButtonName(GamepadButton::North), "Y");
}

}  // namespace
}  // namespace kel::test
