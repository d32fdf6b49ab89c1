// What the player sees of the bridge: the native alert answered with its buttons, the in-game
// toast panel's slide, and both kept in the run report.
#include <gtest/gtest.h>

#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "game/ads/bridge_manager_vantrel.h"
#include "game/native/toast_popup_script.h"
#include "game/native/vantrel_lib_handler_vantrel.h"
#include "game/services/plugin_manager.h"
#include "game/services/run_report.h"
#include "sdk/nativeplugin/native_screens.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace kelvora {
namespace {

using kel::sdk::NativeDevice;

class ScreensTest : public kel::test::EngineTest {
 protected:
  ScreensTest() {
    kel::Application::Configure({.identifier = "com.vantrel.kelvora", .productName = "Kelvora",
                                 .persistentDataPath = dir.Path()});
    NativeDevice::Get().Reset({.dataFolder = dir.Path()});
    kel::sdk::LocalNativePlugin::Register();
    engine->AddSystem(std::make_unique<kel::EventSystem>());
    engine->AddSystem(std::make_unique<kel::TweenSystem>());
    screens = &engine->AddSystem(std::make_unique<kel::sdk::NativeScreens>());
    LoadScene("Menu", [this] {
      auto* go = kel::GameObject::Create("PluginManager");
      hub = go->AddComponent<PluginManager>();
      hub->SetEnabled(false);  // no start-up: only its services are used
      go->AddComponent<BridgeManager_Vantrel>();
      go->AddComponent<VantrelLibHandler_Vantrel>();
    });
    Frames(1);
  }

  // A panel as the first scene makes it: its own canvas, waiting below the screen's edge.
  kel::RectTransform& AddToastPanel() {
    auto* canvas = kel::GameObject::Create("ToastCanvas");
    canvas->AddComponent<kel::Canvas>();
    kel::RectTransform& panel = kel::CreateUiObject("ToastPopUp", canvas->transform());
    panel.SetAnchors({0.5f, 0}, {0.5f, 0});
    panel.SetAnchoredPosition({0, ToastPopupScript::kHiddenY});
    kel::CreateUiObject("Text", panel.transform()).gameObject().AddComponent<kel::Text>();
    panel.gameObject().AddComponent<ToastPopupScript>();
    hub->toastPopUp = &panel.gameObject();
    Frames(1);
    return panel;
  }

  kel::test::TempDir dir;
  kel::sdk::NativeScreens* screens = nullptr;
  PluginManager* hub = nullptr;
};

TEST_F(ScreensTest, AlertNegativeButtonAnswersNoOnTheNextFrame) {
  VantrelLibHandler_Vantrel::Instance->ShowAlertDialog("Please Rate this game", "Rate US", "Cancel",
                                                      NativeDialogType::RATEPOPUP);
  Frames(1);
  ASSERT_TRUE(screens->AlertPanel()->ActiveInHierarchy());
  auto caption = [](kel::Button* b) { return b->GetComponentInChildren<kel::Text>(true)->text; };
  EXPECT_EQ(caption(screens->AlertButton(true)), "Rate US");
  EXPECT_EQ(caption(screens->AlertButton(false)), "Cancel");

  ASSERT_TRUE(kel::EventSystem::Current()->Click(screens->AlertButton(false)->gameObject()));
  const nlohmann::json& report = RunReport::Get();
  ASSERT_EQ(report["alerts"].size(), 1u);
  EXPECT_TRUE(report["alerts"][0]["answer"].is_null());  // the answer is a message for next frame
  Frames(1);
  EXPECT_EQ(report["alerts"][0],
            (nlohmann::json{{"message", "Please Rate this game"}, {"positive", "Rate US"}, {"negative", "Cancel"},
                            {"kind", "RATEPOPUP"}, {"answer", "no"}}));
  EXPECT_FALSE(screens->AlertPanel()->ActiveInHierarchy());
  EXPECT_EQ(VantrelLibHandler_Vantrel::Instance->nativeDialogType, NativeDialogType::RATEPOPUP);
}

// The plug-in knows the hub only by its object's name: its "no ads found" message reaches the
// hub, which takes the spinner down.
TEST_F(ScreensTest, ThePluginsNoAdsFoundMessageTakesTheSpinnerDown) {
  hub->ShowLoading();
  Frames(1);
  ASSERT_TRUE(NativeDevice::Get().loadingShown);
  NativeDevice::Get().Callback("OnNoAdsFound", "");
  Frames(1);
  EXPECT_FALSE(NativeDevice::Get().loadingShown);
}

TEST_F(ScreensTest, ToastPanelSlidesInStaysAndLeaves) {
  kel::RectTransform& panel = AddToastPanel();
  hub->ShowToast("Reward Added");
  EXPECT_EQ(panel.gameObject().GetComponentInChildren<kel::Text>()->text, "Reward Added");
  auto y = [&] { return panel.AnchoredPosition().y; };
  double now = 0;
  auto at = [&](double t) {  // runs on to t seconds after the call
    RunFor(t - now);
    now = t;
  };
  at(0.45);
  EXPECT_FLOAT_EQ(y(), -64);
  for (double t : {1.05, 1.5, 1.95}) {  // fully in view from 1 s to 2 s
    at(t);
    EXPECT_FLOAT_EQ(y(), 85) << "at " << t << " s";
  }
  at(2.55);
  EXPECT_FLOAT_EQ(y(), -64);
  // The in-game panel took the toast: nothing reached the native strip.
  EXPECT_TRUE(NativeDevice::Get().toasts.empty());
  EXPECT_EQ(RunReport::Get()["toasts"], (nlohmann::json::array({{{"kind", "in-game"}, {"message", "Reward Added"}}})));
}

}  // namespace
}  // namespace kelvora
