// The native plug-in's screens, pressed as a player would: the toast strip's timing and the
// exit page's answers.
#include "sdk/nativeplugin/native_screens.h"

#include <gtest/gtest.h>

#include "engine/core/game_object.h"
#include "engine/ui/event_system.h"
#include "tests/support/engine_fixture.h"

namespace kel::sdk {
namespace {

// Hears the plug-in's callbacks on the object it was given.
class CallbackRecorder : public Behaviour {
 public:
  CallbackRecorder() { RegisterMessage("WebViewCallback", &CallbackRecorder::OnWebView); }
  void OnWebView(const std::string& action) { heard.push_back(action); }
  std::vector<std::string> heard;
};

class NativeScreensTest : public test::EngineTest {
 protected:
  NativeScreensTest() {
    engine->AddSystem(std::make_unique<EventSystem>());
    screens = &engine->AddSystem(std::make_unique<NativeScreens>());
    LoadScene("Screens", [this] { recorder = GameObject::Create("PluginManager")->AddComponent<CallbackRecorder>(); });
    plugin.Call("Initilize", {std::string("PluginManager")});
    Frames(1);
  }

  bool ToastOn() const { return screens->ToastStrip()->ActiveInHierarchy(); }

  LocalNativePlugin plugin;
  NativeScreens* screens = nullptr;
  CallbackRecorder* recorder = nullptr;
};

TEST_F(NativeScreensTest, ToastsShowInTurnForTwoSecondsEach) {
  EXPECT_FALSE(ToastOn());
  plugin.Call("showMessage", {std::string("First")});
  plugin.Call("showMessage", {std::string("Second")});
  Frames(1);
  ASSERT_TRUE(ToastOn());
  EXPECT_EQ(screens->ToastText()->text, "First");
  RunFor(1.9);
  EXPECT_EQ(screens->ToastText()->text, "First");
  RunFor(0.2);
  ASSERT_TRUE(ToastOn());
  EXPECT_EQ(screens->ToastText()->text, "Second");
  RunFor(1.8);
  EXPECT_TRUE(ToastOn());
  RunFor(0.3);
  EXPECT_FALSE(ToastOn());
}

TEST_F(NativeScreensTest, ExitPageShowsTheAddressAndEachButtonAnswers) {
  plugin.Call("showWebView", {std::string("https://example.com/exit"), std::string("PluginManager")});
  Frames(1);
  EXPECT_FALSE(screens->ExitPage()->ActiveInHierarchy());  // prepared, not shown
  plugin.Call("showWebView", {});
  Frames(1);
  ASSERT_TRUE(screens->ExitPage()->ActiveInHierarchy());
  Transform* address = screens->ExitPage()->transform().Find("Address/Text");
  ASSERT_NE(address, nullptr);
  EXPECT_EQ(address->gameObject().GetComponent<Text>()->text, "https://example.com/exit");

  const std::vector<std::string> answers = {"close", "no", "rateit", NativeScreensSettings{}.promotedPackage};
  for (const auto& answer : answers) {
    Button* button = screens->ExitPageButton(answer);
    ASSERT_NE(button, nullptr) << answer;
    EXPECT_TRUE(EventSystem::Current()->Click(button->gameObject())) << answer;
  }
  Frames(1);
  EXPECT_EQ(recorder->heard, answers);
  plugin.Call("hideWebView", {});
  Frames(1);
  EXPECT_FALSE(screens->ExitPage()->ActiveInHierarchy());
}

TEST_F(NativeScreensTest, SpinnerShowsWhileLoadingAndTurns) {
  plugin.Call("showLoading", {std::string("Loading"), std::string("Wait")});
  Frames(1);
  ASSERT_TRUE(screens->LoadingPanel()->ActiveInHierarchy());
  auto* spinner = screens->LoadingPanel()->transform().Find("Card/Spinner");
  ASSERT_NE(spinner, nullptr);
  Quaternion before = spinner->LocalRotation();
  Frames(5);
  EXPECT_NE(spinner->LocalRotation(), before);
  plugin.Call("dismissLoading", {});
  Frames(1);
  EXPECT_FALSE(screens->LoadingPanel()->ActiveInHierarchy());
}

}  // namespace
}  // namespace kel::sdk
