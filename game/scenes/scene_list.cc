// The build list. Each scene is made by its builder.
#include "game/scenes/scene_list.h"

#include "game/scenes/base_scene.h"
#include "game/scenes/menu_scene.h"
#include "game/scenes/social_scenes.h"

#include "engine/core/engine.h"
#include "engine/app/system_language.h"
#include "game/ads/bridge_manager_vantrel.h"
#include "game/ads/gif_ad_loading_handler.h"
#include "game/ads/iron_source_handler.h"
#include "game/ads/vantrel_ad_handler_vantrel.h"
#include "game/analytics/analytics_handler_vantrel.h"
#include "game/analytics/service_handlers_vantrel.h"
#include "game/localization/language_handler.h"
#include "game/localization/text_reader.h"
#include "game/native/local_notification_handler_vantrel.h"
#include "game/native/stack_manager.h"
#include "game/native/toast_popup_script.h"
#include "game/native/vantrel_lib_handler_vantrel.h"
#include "game/playgames/google_play_games_handler.h"
#include "game/playgames/gpgs_ids.h"
#include "game/record/game_data_handler.h"
#include "game/scenes/level_dressing.h"
#include "game/scenes/level_scenes.h"
#include "engine/ui/ui.h"
#include "game/services/internet_handler.h"
#include "game/services/main_thread.h"
#include "game/services/plugin_manager.h"
#include "game/services/server_data_handler.h"
#include "game/services/settings.h"
#include "game/services/track_installs_handler.h"

namespace kelvora {

// Builds the start-up scene and the toast panel, loads the texts for a scene run without start-up,
// and lists the game's scenes with the engine. RegisterScenes hands the scene manager a name and a
// builder function per scene and builds nothing itself. BuildSampleScene puts the services on one
// object, lays the values from Settings over their defaults, then gives the hub the toast made
// here. The toast returned is the panel and not its canvas, since the panel carries the
// ToastPopupScript.
kel::GameObject* BuildToastPanel() {
  auto* canvasObject = kel::GameObject::Create("ToastCanvas");
  auto* canvas = canvasObject->AddComponent<kel::Canvas>();
  canvas->sortingOrder = 100;
  canvasObject->AddComponent<kel::CanvasScaler>()->referenceResolution = {1280, 720};
  kel::RectTransform& panel = kel::CreateUiObject("ToastPopUp", canvasObject->transform());
  // Both anchors sit at the middle of the bottom edge, so the size below is a plain 640 by 72 and
  // the position is measured from that edge. The resting height comes from the script's own
  // constant, so layout and script share one value.
  panel.SetAnchorMin({0.5f, 0.f});
  panel.SetAnchorMax({0.5f, 0.f});
  panel.SetSizeDelta({640, 72});
  panel.SetAnchoredPosition({0, ToastPopupScript::kHiddenY});
  auto* strip = panel.gameObject().AddComponent<kel::Image>();
  strip->color = {0.08f, 0.08f, 0.1f, 0.85f};
  strip->raycastTarget = false;  // a message, not a control: taps go through to the page below
  kel::RectTransform& label = kel::CreateUiObject("Text", panel.transform());
  label.SetAnchorMin({0, 0});
  label.SetAnchorMax({1, 1});
  // With the anchors stretched over the strip, the size delta is added to the parent's size: 640 -
  // 32 leaves 608 for the words, while the height stays the strip's 72.
  label.SetSizeDelta({-32, 0});
  auto* text = label.gameObject().AddComponent<kel::Text>();
  text->fontSize = 28;
  text->alignment = kel::TextAnchor::MiddleCenter;
  text->color = kel::Color::White();
  // The label lies over the strip, so it has to let taps through as well; otherwise the words
  // would catch them.
  text->raycastTarget = false;
  panel.gameObject().AddComponent<ToastPopupScript>();
  return &panel.gameObject();
}

namespace {

// The first scene: the object "PluginManager" carries the service hub and its companions,
// their editor values taken from the settings (each component's own value is the default).
void BuildSampleScene() {
  using S = Settings;
  auto* go = kel::GameObject::Create("PluginManager");
  // Every start-up request has a finite limit: out-of-range values fall back to the default.
  double limit = S::GetNumberInRange("Startup.requestTimeoutSeconds", 15, 0.1, 600);

  // The component comes back with its own defaults in place. Passing each field as the fallback of
  // its own lookup means a missing setting leaves it as it was, so a default is changed in the
  // component and not here.
  auto* hub = go->AddComponent<PluginManager>();
  hub->CommonDataURL = S::GetString("PluginManager.CommonDataURL", hub->CommonDataURL);
  hub->BaseDataURL = S::GetString("PluginManager.BaseDataURL", hub->BaseDataURL);
  hub->isPotraitGame = S::GetBool("PluginManager.isPotraitGame", hub->isPotraitGame);
  hub->NextScene = S::GetString("PluginManager.NextScene", hub->NextScene);
  hub->timeServiceURL = S::GetString("PluginManager.timeServiceURL", hub->timeServiceURL);
  // The hub, the data handler and the install tracker share this limit: a setting of 30 gives them
  // 30 seconds, while 0 or 1000 lies outside 0.1 to 600 and gives 15.
  hub->requestTimeoutSeconds = limit;

  auto* data = go->AddComponent<ServerDataHandler>();
  data->CommomDataFileName = S::GetString("ServerDataHandler.CommomDataFileName", data->CommomDataFileName);
  data->BaseDataFileName = S::GetString("ServerDataHandler.BaseDataFileName", data->BaseDataFileName);
  data->requestTimeoutSeconds = limit;

  auto* internet = go->AddComponent<InternetHandler>();
  internet->probeURL = S::GetString("InternetHandler.probeURL", internet->probeURL);

  auto* installs = go->AddComponent<TrackInstallsHandler>();
  installs->TrackServer = S::GetString("TrackInstallsHandler.TrackServer", installs->TrackServer);
  installs->requestTimeoutSeconds = limit;

  go->AddComponent<MainThread>();

  // The text table first: the language handler reads it when it starts.
  go->AddComponent<TextReader>();
  go->AddComponent<LanguageHandler>()->deviceLanguage = kel::SystemLanguage();

  go->AddComponent<GameDataHandler>();
  go->AddComponent<VantrelLibHandler_Vantrel>();
  go->AddComponent<StackManager>();
  auto* reminders = go->AddComponent<LocalNotificationHandler_Vantrel>();
  reminders->notificationTexts = S::GetStrings("LocalNotificationHandler_Vantrel.notificationTexts");

  go->AddComponent<GooglePlayGamesHandler>();
  GPGSIds::ApplySettings(S::GetJson("GPGSIds"));

  auto* ads = go->AddComponent<IronSourceHandler>();
  ads->App_ID = S::GetString("IronSourceHandler.App_ID", ads->App_ID);
  go->AddComponent<BridgeManager_Vantrel>();
  // The publisher's own promotions: the start-up picture, the more-games set and the video.
  go->AddComponent<VantrelAdHandler_Vantrel>();
  go->AddComponent<GifAdLoadingHandler>();

  go->AddComponent<AnalyticsHandler_Vantrel>();
  go->AddComponent<FirebaseAnalyticsHandler_Vantrel>();
  go->AddComponent<FacebookHandler_Vantrel>();
  go->AddComponent<HostAnalyticsHandler_Vantrel>();
  auto* gameAnalytics = go->AddComponent<GameAnalytics_Handler_Vantrel>();
  gameAnalytics->gameKey = S::GetString("GameAnalytics.gameKey", "");
  gameAnalytics->secretKey = S::GetString("GameAnalytics.secretKey", "");
  auto* appsFlyer = go->AddComponent<AppFlyerHandler>();
  appsFlyer->AppFlyersID = S::GetString("AppFlyerHandler.AppFlyersID", "");
  auto* oneSignal = go->AddComponent<OneSignalHandler_Vantrel>();
  oneSignal->OneSignalID = S::GetString("OneSignalHandler_Vantrel.OneSignalID", "");

  // Unlike the services, the toast does not sit on the "PluginManager" object but under its own
  // canvas; this pointer is the hub's link to it.
  hub->toastPopUp = BuildToastPanel();
  BuildSplash();
}

}  // namespace

void LoadTextsWithoutStartup() {
  // A living TextReader means the texts already have their object, so a second pair is not made
  // beside it.
  if (TextReader::Instance.Get()) return;
  // Both keep their object across scene loads, as start-up's "PluginManager" does.
  auto* go = kel::GameObject::Create("Texts");
  go->AddComponent<TextReader>();
  go->AddComponent<LanguageHandler>()->deviceLanguage = kel::SystemLanguage();
}

void RegisterScenes() {
  using kel::SceneManager;
  // The order of these calls gives the build index, so the start-up scene must stay first, at 0.
  // Putting a scene in the middle shifts the index of each one after it.
  SceneManager::AddToBuild(kSampleScene, BuildSampleScene);
  SceneManager::AddToBuild(kBaseScene, BuildBaseScene);
  SceneManager::AddToBuild(kMenuScene, BuildMenuScene);
  SceneManager::AddToBuild(kStuntScene, BuildStuntLevel);
  SceneManager::AddToBuild(kTaskModeScene, BuildTaskLevel);
  SceneManager::AddToBuild(kAvatarScene, BuildAvatarLevel);
  SceneManager::AddToBuild(kLoginScene, BuildLoginScene);
  SceneManager::AddToBuild(kFriendsScene, BuildFriendsScene);
  SceneManager::AddToBuild(kRecordingScene, BuildRecordingScene);
}

}  // namespace kelvora
