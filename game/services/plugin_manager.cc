// The hub's start-up: from the first scene to "BaseScene".
#include "game/services/plugin_manager.h"

#include "engine/app/application.h"
#include "engine/core/context.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/core/time.h"
#include "engine/prefs/prefs.h"
#include "game/record/game_data_handler.h"
#include "game/services/internet_handler.h"
#include "game/services/limited_request.h"
#include "game/services/run_report.h"
#include "game/services/server_data_handler.h"
#include "game/services/service_links.h"
#include "game/services/time_service.h"
#include "game/services/track_installs_handler.h"

namespace kelvora {
namespace {

constexpr const char* kBaseScene = "BaseScene";

void ReportVersionCheck(const std::string& outcome, const std::string& published) {
  RunReport::Set("versionCheck",
                 {{"outcome", outcome}, {"appVersion", kel::Application::Version()}, {"publishedVersion", published}});
}

}  // namespace

namespace {
struct RunCounters {
  int rotationInterstitial = -1;
  int rotationRewarded = -1;
  int levelFails = 0;
};
}  // namespace

int& PluginManager::RotationInterstitialAdsPreference() { return kel::ContextState<RunCounters>().rotationInterstitial; }
int& PluginManager::RotationRewardedAdsPreference() { return kel::ContextState<RunCounters>().rotationRewarded; }
int& PluginManager::LevelFailCount() { return kel::ContextState<RunCounters>().levelFails; }

void PluginManager::Awake() {
  Instance = this;
  PlayGamesHubLink::Instance = this;
  kel::DontDestroyOnLoad(&gameObject());
  // The native plug-in knows the hub only by its object's name and calls it by message.
  RegisterMessage("OnNoAdsFound", &PluginManager::OnNoAdsFound);
  kel::Log::Info("STARTUP: Persistent data path: " + kel::Application::PersistentDataPath().string());
}

void PluginManager::Start() {
  // A data folder that cannot be written: the game plays with what the store holds, and the
  // player hears once that nothing is kept (the store has logged where).
  if (kel::PreferenceStore::HasCurrent() && kel::PreferenceStore::Current().IsReadOnly()) ShowToast(kProgressNotSaved);
  InternetHandler* internet = InternetHandler::Instance.Get();
  if (!internet) {
    kel::Log::Error("STARTUP: no InternetHandler; the game runs offline");
    OnInternetChecked(false);
    return;
  }
  StartCoroutine(internet->CheckInternetConnection([this](bool connected) { OnInternetChecked(connected); }));
}

void PluginManager::OnInternetChecked(bool isConnected) {
  isInternetAvailable = isConnected;
  RunReport::Set("online", isConnected);
  StartCoroutine(TimeRoutine());
  if (!isConnected)
    if (GameDataHandler* records = GameDataHandler::Instance.Get()) records->NoInternetLoadGameData();
  RequestingServerData();
}

void PluginManager::RequestingServerData() {
  ServerDataHandler* data = ServerDataHandler::Instance.Get();
  if (!data) {
    kel::Log::Error("STARTUP: no ServerDataHandler; the game goes on without server data");
    OnServerDataLoaded();
    return;
  }
  StartCoroutine(data->LoadServerData());
}

void PluginManager::OnServerDataLoaded() {
  ServerDataHandler* data = ServerDataHandler::Instance.Get();
  const BaseData* base = data ? data->BaseData.get() : nullptr;
  if (base) lastShown = base->AdsDelay.AdToAdDelay;
  StartCoroutine(ExitImageRoutine(base ? base->ExitGame.gameLink : std::string{}));
  CheckGameUpdatedVersion();
}

kel::Routine PluginManager::ExitImageRoutine(std::string url) {
  // The address comes from a server document, so it may name only a web resource.
  LimitedReply reply;
  co_await FetchWithinLimit(url, {.body = kel::WebBody::Image, .allowFile = false}, requestTimeoutSeconds, &reply);
  if (reply.ok) {
    gameExitTexture = std::move(reply.image);
    RunReport::Set("exitImage", "downloaded");
  } else {
    kel::Log::Info("STARTUP: the exit page image cannot be downloaded: " + reply.error);
    RunReport::Set("exitImage", "failed");
  }
}

void PluginManager::CheckGameUpdatedVersion() {
  ServerDataHandler* data = ServerDataHandler::Instance.Get();
  std::string published = data && data->HasBaseDataDocument() ? data->BaseData->version.armv7 : "";
  if (!isInternetAvailable) {
    ReportVersionCheck("skipped-offline", published);
  } else if (!data || !data->HasBaseDataDocument()) {
    ReportVersionCheck("skipped-no-document", published);
  } else if (data->baseDataOrigin.source != DocumentSource::Server) {
    // Only the server publishes versions: the packaged copy was current when this build was
    // made and cannot know of a newer one.
    ReportVersionCheck("skipped-packaged-document", published);
  } else if (!NativeBridgeLink::Instance) {
    ReportVersionCheck("skipped-no-native-bridge", published);
  } else if (published.empty()) {
    // A document that names no version publishes none: there is nothing to update to.
    ReportVersionCheck("no-version-published", published);
  } else if (published != kel::Application::Version()) {
    ReportVersionCheck("update-offered", published);
    ShowUpdateVersionDailog();
    return;
  } else {
    ReportVersionCheck("up-to-date", published);
  }
  ContinueToGame();
}

void PluginManager::ShowUpdateVersionDailog() {
  if (NativeBridgeLink* bridge = NativeBridgeLink::Instance.Get())
    bridge->ShowAlertDialog("Please Update The Game To Latest Version!!!", "Update", "Cancel",
                            NativeDialogType::UPDATEPOPUP);
}

void PluginManager::OnUpdateVersionCancel() { ContinueToGame(); }

void PluginManager::ContinueToGame() {
  ServerDataHandler* data = ServerDataHandler::Instance.Get();
  bool inHouseFirst = isInternetAvailable && data && data->HasBaseDataDocument() && !data->BaseData->MenuAds.empty() &&
                      data->BaseData->MenuAds.front() == ADS::VANTREL;
  MenuAdLink* menuAd = MenuAdLink::Instance.Get();
  if (inHouseFirst && menuAd) {
    menuAd->PrepareMenuAd();
    return;
  }
  LoadNextScene();
}

void PluginManager::OnVantrelAdLoaded() { LoadNextScene(); }

void PluginManager::LoadNextScene() {
  if (kel::Application::InternetReachability() != kel::NetworkReachability::NotReachable) OnDataLoaded();
  // A device that comes back after a reinstall gets its cloud record back: online, start-up
  // signs in to play-games for the cloud step (the record handler merges the cloud copy).
  if (isInternetAvailable)
    if (GooglePlayGamesHandler* playGames = GooglePlayGamesHandler::Instance.Get())
      playGames->Initialize(SignInType::CLOUD_DATA);
  kel::SceneManager::LoadScene(kBaseScene);
}

void PluginManager::OnDataLoaded() {
  if (TrackInstallsHandler* installs = TrackInstallsHandler::Instance.Get()) StartCoroutine(installs->Initialize());
}

kel::Routine PluginManager::TimeRoutine() {
  if (!isInternetAvailable) {
    currentDateTime = kel::DateTime::Now();
    RunReport::Set("time", "device");
    co_return;
  }
  LimitedReply reply;
  co_await FetchWithinLimit(timeServiceURL, {}, requestTimeoutSeconds, &reply);
  std::optional<kel::DateTime> answer;
  if (reply.ok) answer = ParseTimeServiceAnswer(reply.text);
  if (!answer) kel::Log::Error("STARTUP: no usable answer from the time service; the device clock is used");
  currentDateTime = answer ? *answer : kel::DateTime::Now();
  RunReport::Set("time", answer ? "server" : "device");
}

kel::DateTime PluginManager::CurrentDateTime() const {
  return currentDateTime.AddSeconds(kel::Time::RealtimeSinceStartup());
}

void PluginManager::CreateDefaultServerJSON() {
  kel::Log::Info(ToJson(SampleCommonData()));
  kel::Log::Info(ToJson(SampleBaseData()));
}

}  // namespace kelvora
