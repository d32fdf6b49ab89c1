// The native bridge against the plug-in stand-in: back button, alert outcomes, sharing.
#include "game/native/vantrel_lib_handler_vantrel.h"

#include <gtest/gtest.h>

#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/ui/graphics.h"
#include "game/ads/slider_menu_ad_handler.h"
#include "game/ads/bridge_manager_vantrel.h"
#include "game/native/exit_game_page.h"
#include "game/playgames/google_play_games_handler.h"
#include "game/record/game_data_handler.h"
#include "game/record/record_file.h"
#include "game/services/plugin_manager.h"
#include "game/services/server_data_handler.h"
#include "sdk/nativeplugin/local_native_plugin.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace kelvora {
namespace {

using kel::sdk::NativeDevice;

// Drives the bridge from both ends: tests call its methods directly, or answer through
// NativeDevice as the player would, then run a frame so that the answer arrives as a message.
class BridgeTest : public kel::test::EngineTest {
 protected:
  BridgeTest() {
    kel::Application::Configure({.identifier = "com.vantrel.kelvora", .productName = "Kelvora",
                                 .persistentDataPath = dir.Path()});
    // Store links end up in opened instead of leaving the test, so a test can compare the exact
    // addresses.
    kel::Application::SetSchemeHandler("market", [this](std::string_view url) { opened.emplace_back(url); });
    // Instagram is the one installed app; the sharing tests rely on the others being absent.
    NativeDevice::Get().Reset({.installedPackages = {"com.instagram.android"}, .dataFolder = dir.Path()});
    kel::sdk::LocalNativePlugin::Register();
  }

  // The hub object with the bridge; the hub and the document handler are held (not started),
  // their state set by each test.
  void StartHub(bool online, std::optional<int> exitPageAdType, std::string scene = "Menu") {
    // The scene name is a parameter so that a test can load several scenes in turn, each under its
    // own name.
    LoadScene(scene, [this, online, exitPageAdType] {
      auto* go = kel::GameObject::Create("PluginManager");
      auto* hub = go->AddComponent<PluginManager>();
      hub->SetEnabled(false);
      hub->isInternetAvailable = online;
      auto* data = go->AddComponent<ServerDataHandler>();
      data->SetEnabled(false);
      // With nullopt BaseData stays unset, which stands for a document that has not arrived.
      if (exitPageAdType) {
        data->BaseData = std::make_unique<BaseData>();
        data->BaseData->exitPageAdType = *exitPageAdType;
        data->BaseData->Share.FacebookShare = "https://fb.example/landing";
        data->BaseData->Share.WhatsAppShare = "https://wa.example/landing";
      }
      go->AddComponent<GameDataHandler>();
      go->AddComponent<VantrelLibHandler_Vantrel>();
      go->AddComponent<BridgeManager_Vantrel>();
      kel::GameObject::Create("UI")->AddComponent<StackManager>();
    });
    Frames(1);
  }
  VantrelLibHandler_Vantrel& Bridge() { return *VantrelLibHandler_Vantrel::Instance; }
  // The dash stands for no alert, so that a test can compare plain strings without checking the
  // optional first.
  std::string AlertMessage() const {
    return NativeDevice::Get().alert ? NativeDevice::Get().alert->message : std::string("-");
  }

  kel::test::TempDir dir;
  std::vector<std::string> opened;
};

TEST_F(BridgeTest, StartConnectsToThePlugin) {
  StartHub(false, std::nullopt);
  EXPECT_EQ(NativeDevice::Get().callbackObject, "PluginManager");
  EXPECT_EQ(NativeDevice::Get().channels, std::vector<std::string>{"channel_id"});
}

// The more-games icon in its frame, shown, as the menu has it.
kel::GameObject* MoreGamesIcon() {
  // The handler sits on the frame and only points at the icon, its child. The frame is returned
  // because its active flag is what the table checks.
  auto* frame = kel::GameObject::Create("IconFrame");
  auto* icon = kel::GameObject::Create("Icon");
  icon->transform().SetParent(&frame->transform());
  frame->AddComponent<SliderMenuAdHandler>()->SliderMenuAdIcon = icon->AddComponent<kel::Image>();
  return frame;
}

// One row of the back button table: the state before the press, then what must be on screen after
// it.
struct BackCase {
  const char* name;
  int stacked;
  bool online;
  std::optional<int> exitPageAdType;
  const char* alert;      // the alert message afterwards, "-" for none
  bool webViewShown;  // the exit web view, or the exit page the hub opens there
  bool iconHidden = false;  // the hub's exit page hides the more-games icon and its frame
};

// The rows also fix the order of the checks. Stacked pages come first: online with type 0 would
// otherwise raise the exit alert. Being offline comes before the type: type 1 would otherwise open
// the web view. An unknown type such as 7 does nothing, while a missing document falls back to the
// alert.
TEST_F(BridgeTest, BackButtonTable) {
  const BackCase cases[] = {
      {"two pages stacked", 2, true, 0, "-", false},
      {"offline", 0, false, 1, "Do you want to exit?", false},
      {"online, type 0", 0, true, 0, "Do you want to exit?", false},
      {"online, type 1", 0, true, 1, "-", true},
      {"online, type 2", 0, true, 2, "-", true, true},
      {"online, type 7", 0, true, 7, "-", false},
      {"online, no document", 0, true, std::nullopt, "Do you want to exit?", false},
  };
  for (const auto& c : cases) {
    // The device outlives the scene, so an alert or web view left by the previous row would
    // otherwise be counted in this one.
    NativeDevice::Get().Reset({});
    StartHub(c.online, c.exitPageAdType, std::string("Menu") + c.name);
    kel::GameObject* iconFrame = MoreGamesIcon();
    std::vector<std::string> closed;
    // Pages are pushed in order 0, 1, so page 1 is on top and must be the only one closed. The
    // kind is left at its default, which runs fun.
    for (int i = 0; i < c.stacked; ++i)
      StackManager::Registered->Push({.fun = [&closed, i] { closed.push_back("page " + std::to_string(i)); }});
    Bridge().OnBackButton();
    EXPECT_EQ(AlertMessage(), c.alert) << c.name;
    EXPECT_EQ(NativeDevice::Get().webViewShown, c.webViewShown) << c.name;
    EXPECT_EQ(!iconFrame->ActiveSelf(), c.iconHidden) << c.name;
    if (c.stacked) {
      EXPECT_EQ(closed, std::vector<std::string>{"page 1"}) << c.name;
    }
  }
}

// The same type 2 opens the web view in the table, where the scene has no such page. The page is
// still inactive at the press, so the bridge has to find it while hidden.
TEST_F(BridgeTest, OnlineTypeTwoOpensTheScenesOwnExitPageWhenItHasOne) {
  StartHub(true, 2);
  auto* pageObject = kel::GameObject::Create("ExitPage");
  pageObject->SetActive(false);  // built hidden, as the menu builds it
  pageObject->AddComponent<ExitGamePage>();
  Bridge().OnBackButton();
  EXPECT_TRUE(pageObject->ActiveSelf());
  EXPECT_FALSE(NativeDevice::Get().webViewShown);
  EXPECT_EQ(AlertMessage(), "-");
}

// With type 1 the first press opens the web view; the next one must close it and not open it
// again.
TEST_F(BridgeTest, ASecondBackPressHidesTheWebView) {
  StartHub(true, 1);
  Bridge().OnBackButton();
  EXPECT_TRUE(NativeDevice::Get().webViewShown);
  Bridge().OnBackButton();
  EXPECT_FALSE(NativeDevice::Get().webViewShown);
}

// An answer carries only yes or no. What it means comes from the type given to the last
// ShowAlertDialog, so each new alert must replace the type left by the one before.
TEST_F(BridgeTest, AnswersAreJudgedByTheLatestAlert) {
  StartHub(true, 0);
  Bridge().ShowAlertDialog("Do you want to exit?", "Yes", "No", NativeDialogType::EXITPAGE);
  NativeDevice::Get().AnswerAlert(false);
  Frames(1);
  EXPECT_FALSE(engine->QuitRequested());
  Bridge().ShowAlertDialog("Please Rate this game", "Rate US", "Cancel", NativeDialogType::RATEPOPUP);
  NativeDevice::Get().AnswerAlert(true);
  Frames(1);
  EXPECT_FALSE(engine->QuitRequested());  // judged as the rate alert, not the exit alert
  EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=com.vantrel.kelvora"});
  EXPECT_TRUE(GameDataHandler::Instance->GameData->isRated);
  // The device keeps the alert after it is answered, so its title can still be read here.
  EXPECT_EQ(NativeDevice::Get().alert->title, "Kelvora");
  Bridge().ShowAlertDialog("Do you want to exit?", "Yes", "No", NativeDialogType::EXITPAGE);
  NativeDevice::Get().AnswerAlert(true);
  Frames(2);
  EXPECT_TRUE(engine->QuitRequested());
}

TEST_F(BridgeTest, ShareAlertYesSharesTheStorePage) {
  StartHub(true, 0);
  Bridge().ShowAlertDialog("Share it", "Share", "Cancel", NativeDialogType::SHAREPOPUP);
  NativeDevice::Get().AnswerAlert(true);
  Frames(1);
  // The link is built from the application identifier set in the constructor.
  EXPECT_EQ(NativeDevice::Get().clipboard, "https://play.google.com/store/apps/details?id=com.vantrel.kelvora");
}

TEST_F(BridgeTest, OnlyTheReturnFromTheStoreThatUpdateOpenedGoesOn) {
  // An empty scene is enough: the bridge loads it by name, and the test looks only at which scene
  // is active.
  kel::SceneManager::AddToBuild("BaseScene", [] {});
  StartHub(true, 0);
  Bridge().ShowAlertDialog("Please Update The Game To Latest Version!!!", "Update", "Cancel",
                           NativeDialogType::UPDATEPOPUP);
  // The window loses and regains focus while the offer is on screen: the player has not chosen.
  engine->PostApplicationFocus(false);
  engine->PostApplicationFocus(true);
  Frames(3);
  // Focus alone must not count as a return: the type is kept and the scene stays until Update has
  // been chosen.
  EXPECT_EQ(Bridge().nativeDialogType, NativeDialogType::UPDATEPOPUP);
  EXPECT_EQ(kel::SceneManager::GetActiveScene().name, "Menu");

  NativeDevice::Get().AnswerAlert(true);
  Frames(1);
  EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=com.vantrel.kelvora"});
  // Focus flickers while the player is in the store: still away.
  engine->PostApplicationPause(true);
  engine->PostApplicationFocus(false);
  engine->PostApplicationFocus(true);
  Frames(3);
  // Update has been chosen by now, but the application is still paused, so regained focus does not
  // count yet.
  EXPECT_EQ(Bridge().nativeDialogType, NativeDialogType::UPDATEPOPUP);
  EXPECT_EQ(kel::SceneManager::GetActiveScene().name, "Menu");
  // Back from the store: resumed, then focused.
  engine->PostApplicationPause(false);
  engine->PostApplicationFocus(true);
  Frames(3);
  // The pending type is cleared along with the move to the next scene.
  EXPECT_EQ(Bridge().nativeDialogType, NativeDialogType::NONE);
  EXPECT_EQ(kel::SceneManager::GetActiveScene().name, "BaseScene");  // start-up went on
}

TEST_F(BridgeTest, SharesAndMissingApps) {
  StartHub(true, 0);
  Bridge().NativeSharing(NativeShare::INSTAGRAM);
  ASSERT_EQ(NativeDevice::Get().shares.size(), 1u);
  EXPECT_EQ(NativeDevice::Get().shares[0].package, "com.instagram.android");
  // Instagram is sent the Facebook link; the document in this fixture sets links for Facebook and
  // WhatsApp only.
  EXPECT_EQ(NativeDevice::Get().shares[0].text, "https://fb.example/landing");
  Bridge().NativeSharing(NativeShare::WHATSAPP);
  Frames(1);
  EXPECT_EQ(NativeDevice::Get().toasts.back(), "WhatsApp  Not Installed");
}

// Facebook is not installed here either, yet the single toast is about the connection.
TEST_F(BridgeTest, SharingOfflineToastsAndSendsNothing) {
  StartHub(false, 0);
  Bridge().NativeSharing(NativeShare::FACEBOOK);
  EXPECT_TRUE(NativeDevice::Get().shares.empty());
  EXPECT_EQ(NativeDevice::Get().toasts, std::vector<std::string>{"Internet Not Available"});
}

// The play-games handler reaches the hub through its link: offline, a sign-in with a purpose
// ends in the hub's toast, which is the native one here.
TEST_F(BridgeTest, AnOfflineLeaderboardToastsThroughTheHub) {
  // The hub's scene is up before the handler is created, and the extra frame lets the handler
  // start before it is asked for the leaderboard.
  StartHub(false, 0);
  kel::GameObject::Create("Games")->AddComponent<GooglePlayGamesHandler>();
  Frames(1);
  PluginManager::Instance->ShowLeaderboard();
  EXPECT_EQ(NativeDevice::Get().toasts, std::vector<std::string>{"Internet Not Available"});
}

TEST_F(BridgeTest, WebViewActions) {
  StartHub(true, 1);
  // Changed in memory only. The file read at the end can hold true only if closing wrote the
  // record.
  GameDataHandler::Instance->GameData->isRated = true;
  // The web view answers with plain text: a package name opens that app's store page, while the
  // word close ends the game.
  NativeDevice::Get().AnswerWebView("com.example.other");
  Frames(1);
  EXPECT_EQ(opened, std::vector<std::string>{"market://details?id=com.example.other"});
  NativeDevice::Get().AnswerWebView("close");
  Frames(2);
  EXPECT_TRUE(engine->QuitRequested());
  auto bytes = ReadRecordFile(GameConstants_Vantrel::LocalGameDataPath);
  ASSERT_TRUE(bytes);
  EXPECT_TRUE(DeserializeGameData(*bytes)->isRated);  // saved before the game closed itself
}

}  // namespace
}  // namespace kelvora
