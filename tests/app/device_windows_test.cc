// The stand-ins' screens as the phone's windows, in the real first scene against a real server:
// the update offer's trip to the store and back, the back button under dialogs and ads, and
// leaving and coming back as pause and focus.
#include <gtest/gtest.h>

#include "game/native/vantrel_lib_handler_vantrel.h"
#include "game/services/plugin_manager.h"
#include "sdk/mediation/ad_screen.h"
#include "sdk/mediation/local_mediation.h"
#include "sdk/nativeplugin/native_screens.h"
#include "sdk/nativeplugin/web_view_screen.h"
#include "sdk/overlay/overlay.h"
#include "sdk/store/browser_screen.h"
#include "tests/app/local_services_fixture.h"

namespace kelvora {
namespace {

using kel::sdk::LocalStore;
using kel::sdk::NativeDevice;

constexpr const char* kUpdateOffer = "Please Update The Game To Latest Version!!!";

TEST_F(LocalServicesTest, UpdateThenTheStoreThenCloseReachesTheMenu) {
  server.Serve("/config/BaseData", R"({"version": {"armv7": "2.0.0"}})");
  StartAndListen();
  ASSERT_TRUE(RunUntil([] { return Alert() == kUpdateOffer; }));
  RunFor(2.0);  // nobody answers: start-up waits for the player
  EXPECT_EQ(Scene(), "SampleScene");

  ASSERT_TRUE(events->Click(Screen<kel::sdk::NativeScreens>().AlertButton(true)->gameObject()));
  ASSERT_TRUE(RunUntil([] { return LocalStore::Get().shown.has_value(); }, 10));
  Frames(3);
  EXPECT_EQ(Alert(), "");
  EXPECT_EQ(LocalStore::Get().shown->name, "com.vantrel.kelvora");
  EXPECT_EQ(listener->seen, (std::vector<std::string>{"pause", "blur"}));
  EXPECT_EQ(Scene(), "SampleScene");  // the player is in the store

  ASSERT_NE(Screen<kel::sdk::StoreScreen>().closeButton, nullptr);
  ASSERT_TRUE(events->Click(Screen<kel::sdk::StoreScreen>().closeButton->gameObject()));
  ASSERT_TRUE(RunUntilScene("Menu"));
  EXPECT_EQ(listener->seen, (std::vector<std::string>{"pause", "blur", "resume", "focus"}));
  EXPECT_EQ(loaded, (std::vector<std::string>{"SampleScene", "BaseScene", "Menu"}));
  EXPECT_EQ(Alert(), "");
  EXPECT_EQ(VantrelLibHandler_Vantrel::Instance->nativeDialogType, NativeDialogType::NONE);
}

TEST_F(LocalServicesTest, TheBackButtonNeverActsThroughTheAlertAndClosesOnlyTheStorePage) {
  server.Serve("/config/BaseData", R"({"version": {"armv7": "2.0.0"}, "exitPageAdType": 0})");
  StartAndListen();
  ASSERT_TRUE(RunUntil([] { return Alert() == kUpdateOffer; }));
  PressBack();
  PressGamepadBack();
  // The offer stays as it was: no exit question replaced it.
  EXPECT_EQ(Alert(), kUpdateOffer);
  EXPECT_EQ(VantrelLibHandler_Vantrel::Instance->nativeDialogType, NativeDialogType::UPDATEPOPUP);

  ASSERT_TRUE(events->Click(Screen<kel::sdk::NativeScreens>().AlertButton(true)->gameObject()));
  ASSERT_TRUE(RunUntil([] { return LocalStore::Get().shown.has_value(); }, 10));
  PressBack();  // leaves the store, and only the store
  EXPECT_FALSE(LocalStore::Get().shown.has_value());
  EXPECT_EQ(Alert(), "");
  ASSERT_TRUE(RunUntilScene("Menu"));

  // With nothing over the game, the back button is the game's again: the exit question.
  PressBack();
  EXPECT_EQ(Alert(), "Do you want to exit?");
}

TEST_F(LocalServicesTest, APlayingVideoKeepsTheBackButtonAndTheGameIsAwayWhileItPlays) {
  settings["Mediation"] = {{"rewardedAvailableAfter", 0.5}, {"videoLength", 3.0}};
  server.Serve("/config/BaseData", R"({"version": {"armv7": "1.2.0"}, "exitPageAdType": 0,
      "RewardVideoAds": [4], "RewardedAdsShowingType": 0})");
  StartAndListen();
  ASSERT_TRUE(RunUntilScene("Menu"));
  PluginManager& hub = *PluginManager::Instance;
  ASSERT_TRUE(RunUntil([&hub] {
    hub.RequestRewardedVideoAd();
    return hub.LoadedRewardedAd == ADS::IRONSOURCE;
  }));
  hub.ShowRewardedVideoAd(RewardType_Vantrel::Revive);
  auto& ad = *engine->GetSystem<kel::sdk::LocalMediation>();
  ASSERT_TRUE(ad.Showing().has_value());
  PressBack();
  EXPECT_TRUE(ad.Showing().has_value());
  EXPECT_EQ(Alert(), "");
  EXPECT_EQ(listener->seen, (std::vector<std::string>{"pause", "blur"}));
  ASSERT_TRUE(RunUntil([&ad] { return !ad.Showing().has_value(); }, 600));
  Frames(2);
  EXPECT_EQ(listener->seen, (std::vector<std::string>{"pause", "blur", "resume", "focus"}));
}

TEST_F(LocalServicesTest, AWebAddressOpensTheBrowserPageUntilTheBackButton) {
  StartAndListen();
  ASSERT_TRUE(RunUntilScene("Menu"));
  kel::Application::OpenURL("https://www.vantrel.example/privacy");
  Frames(2);
  auto& browser = Screen<kel::sdk::BrowserScreen>();
  ASSERT_TRUE(browser.shown.has_value());
  EXPECT_EQ(*browser.shown, "https://www.vantrel.example/privacy");
  EXPECT_EQ(listener->seen, (std::vector<std::string>{"pause", "blur"}));
  PressBack();
  EXPECT_FALSE(browser.shown.has_value());
  EXPECT_EQ(Alert(), "");  // the press went to the page, not to the game
  EXPECT_EQ(listener->seen, (std::vector<std::string>{"pause", "blur", "resume", "focus"}));
}

// The exit page (exitPageAdType 1): its rate button opens the store over it; the back button
// leaves the store only, and the game stays away until the exit page itself is left.
TEST_F(LocalServicesTest, TheStoreOpensOverTheExitPageAndTheBackButtonClosesOnlyTheStore) {
  StartAndListen();
  ASSERT_TRUE(RunUntilScene("Menu"));
  PressBack();
  auto& exitPage = Screen<kel::sdk::WebViewScreen>();
  ASSERT_TRUE(NativeDevice::Get().webViewShown);
  ASSERT_TRUE(exitPage.Page()->ActiveInHierarchy());
  EXPECT_EQ(listener->seen, (std::vector<std::string>{"pause", "blur"}));

  ASSERT_TRUE(events->Click(exitPage.ButtonFor("rateit")->gameObject()));
  ASSERT_TRUE(RunUntil([] { return LocalStore::Get().shown.has_value(); }, 10));
  Frames(1);
  // What a tap in the middle of the screen reaches is the store's page.
  events->RefreshLayout();
  kel::GameObject* hit = events->RaycastAt({640, 360});
  ASSERT_NE(hit, nullptr);
  EXPECT_EQ(kel::EventSystem::PathOf(*hit).rfind("StoreScreen/", 0), 0u) << kel::EventSystem::PathOf(*hit);

  PressBack();
  EXPECT_FALSE(LocalStore::Get().shown.has_value());
  EXPECT_TRUE(NativeDevice::Get().webViewShown);  // still on the exit page
  EXPECT_EQ(listener->seen, (std::vector<std::string>{"pause", "blur"}));

  ASSERT_TRUE(events->Click(exitPage.ButtonFor("no")->gameObject()));
  Frames(3);
  EXPECT_FALSE(NativeDevice::Get().webViewShown);
  EXPECT_EQ(listener->seen, (std::vector<std::string>{"pause", "blur", "resume", "focus"}));
}

}  // namespace
}  // namespace kelvora
