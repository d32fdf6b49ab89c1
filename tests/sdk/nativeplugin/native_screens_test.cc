// The native plug-in's screens, pressed as a player would: the toast strip's timing and the
// spinner.
#include "sdk/nativeplugin/native_screens.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/event_system.h"
#include "tests/support/engine_fixture.h"

namespace kel::sdk {
namespace {

// Checks the desktop drawing of the plug-in's toasts and loading spinner. The fixture adds the
// screens as an engine system and calls the plug-in object directly, without the Java bridge. The
// two are not handed to each other: a call changes the plug-in's state and the screens show it
// when the next frame runs, so each call is followed by a frame before the panels are read.
class NativeScreensTest : public test::EngineTest {
 protected:
  NativeScreensTest() {
    engine->AddSystem(std::make_unique<EventSystem>());
    screens = &engine->AddSystem(std::make_unique<NativeScreens>());
    LoadScene("Screens");
    plugin.Call("Initilize", {std::string("PluginManager")});
    Frames(1);
  }

  bool ToastOn() const { return screens->ToastStrip()->ActiveInHierarchy(); }

  LocalNativePlugin plugin;
  NativeScreens* screens = nullptr;
};

TEST_F(NativeScreensTest, ToastsShowInTurnForTwoSecondsEach) {
  EXPECT_FALSE(ToastOn());
  plugin.Call("showMessage", {std::string("First")});
  plugin.Call("showMessage", {std::string("Second")});
  Frames(1);
  ASSERT_TRUE(ToastOn());
  EXPECT_EQ(screens->ToastText()->text, "First");
  // The first toast has now been up for about 1.92 s of its 2 s. The next 0.2 s carry it past the
  // end, and the second takes over without a gap.
  RunFor(1.9);
  EXPECT_EQ(screens->ToastText()->text, "First");
  RunFor(0.2);
  ASSERT_TRUE(ToastOn());
  EXPECT_EQ(screens->ToastText()->text, "Second");
  // The second toast began around the 2 s mark, so it is about 1.9 s old here and still on; 0.3 s
  // more end it.
  RunFor(1.8);
  EXPECT_TRUE(ToastOn());
  RunFor(0.3);
  EXPECT_FALSE(ToastOn());
}

TEST_F(NativeScreensTest, SpinnerShowsWhileLoadingAndTurns) {
  plugin.Call("showLoading", {std::string("Loading"), std::string("Wait")});
  Frames(1);
  ASSERT_TRUE(screens->LoadingPanel()->ActiveInHierarchy());
  auto* spinner = screens->LoadingPanel()->transform().Find("Card/Spinner");
  ASSERT_NE(spinner, nullptr);
  // Taken as a value, so it keeps the old rotation while the spinner turns on.
  Quaternion before = spinner->LocalRotation();
  Frames(5);
  EXPECT_NE(spinner->LocalRotation(), before);
  plugin.Call("dismissLoading", {});
  Frames(1);
  EXPECT_FALSE(screens->LoadingPanel()->ActiveInHierarchy());
}

}  // namespace
}  // namespace kel::sdk
