// PluginManager: the service hub on the first scene's object "PluginManager". It survives every
// scene load and runs start-up: the connectivity check, the time service, the configuration
// documents, the version check, the install report and the move to "BaseScene".
//
// Start-up, in order: connectivity check → isInternetAvailable; time routine and document
// loading → OnServerDataLoaded (exit image, version check) → ContinueToGame → LoadNextScene.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/date_time.h"
#include "engine/core/game_object.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "engine/net/net.h"
#include "game/core/reward_type.h"
#include "game/analytics/analytics_handler_vantrel.h"
#include "game/playgames/google_play_games_handler.h"
#include "game/services/server_data.h"
#include "game/services/settings.h"
#include "game/social/login_handler.h"

namespace kelvora {

enum class NativeShare;

class PluginManager : public PlayGamesHubLink {
 public:
  static inline kel::Ref<PluginManager> Instance;
  /// The toast shown once at start-up when the player's data folder cannot be written.
  static constexpr const char* kProgressNotSaved = "Progress cannot be saved";

  // --- Start-up: scene settings ---
  std::string CommonDataURL = std::string(kDefaultServer) + "/config/CommonData";
  std::string BaseDataURL = std::string(kDefaultServer) + "/config/BaseData";
  bool isPotraitGame = false;     // picks the portrait links of the documents
  std::string NextScene = "Menu";  // where "BaseScene" moves on to
  std::string timeServiceURL = std::string(kDefaultServer) + "/time";
  double requestTimeoutSeconds = 15;  // limit of the time and exit-image requests

  // --- Start-up: state ---
  kel::DecodedImage gameExitTexture;  // the exit page's promotion image; invalid until downloaded
  bool isInternetAvailable = false;   // the connectivity check's result, fixed for the run
  bool IsInternetAvailable() const override { return isInternetAvailable; }

  // --- Ads: the two slots, their rotation and pacing (defined in game/ads/ad_rotation.cc) ---
  ADS LoadedAd = ADS::NONE;          // interstitial slot
  ADS LoadedRewardedAd = ADS::NONE;  // rewarded-video slot
  int RequestInterstitialIndex = 0;  // entry of InterstitialAds being tried
  int RewardedVideoAdIndex = 0;      // entry of RewardVideoAds being tried, and shown
  int BackupRotationalInterstitialAdsCountInGame = 0;  // networks tried in this cycle
  int BackupRotationalRewardedAdsCountInGame = 0;
  /// Rotation positions (-1 before the first request) and the level-failed interstitial calls,
  /// kept for the run; they outlive a hub and go with the engine.
  static int& RotationInterstitialAdsPreference();
  static int& RotationRewardedAdsPreference();
  static int& LevelFailCount();
  RewardType_Vantrel RewardPlacement = RewardType_Vantrel::Revive;
  float lastShown = 0;  // seconds; set to AdsDelay.AdToAdDelay when the documents load, then grows

  /// Requests an interstitial in the configured showing type.
  void RequestInterstitial();
  /// Requests an interstitial from entry `index` of InterstitialAds.
  void RequestInterstitial(int index);
  void RequestRotationInterstitialAd();
  /// Requests a rewarded video in the configured showing type.
  void RequestRewardedVideoAd();
  void RequestRewardedVideoAd(int index);
  void RequestRotationRewardedAd();
  /// The adapter's load failed: try the next entry at once.
  void InterstitialFailover();
  void RewardedFailover();
  /// Shows the loaded interstitial, if any, and frees the slot.
  void ShowInterstialAd();
  /// Paced shows after a level; each starts its routine and reports the page.
  void ShowLevelCompletedInterstitialAd();
  void ShowLevelFailedInterstitialAd();
  void ShowPauseToHomeInterstitalAd();
  /// The paced routines themselves (`index` is ignored).
  kel::Routine ShowLevelCompletedInterstitialAd(int index);
  kel::Routine ShowLevelFailedInterstitialAd(int index);
  /// Shows the loaded rewarded video for `placement`, or tells the player why not.
  void ShowRewardedVideoAd(RewardType_Vantrel placement);
  /// The native plug-in found no ad: hides its spinner.
  void OnNoAdsFound();
  /// Outcomes from the adapter: paid (posted to the main thread) or closed early.
  void OnRewardedVideoFinished();
  void OnRewardVideoMiddleClosed();
  void Update() override;

  // --- Native services (defined in game/native/hub_native.cc) ---
  kel::Ref<kel::GameObject> toastPopUp;  // the in-game toast panel, when the scene has one
  /// The in-game toast panel when there is one, else the native toast.
  void ShowToast(const std::string& message) override;
  /// Waits `seconds` of scaled time, then ShowToast (if the hub still exists); the caller runs it.
  kel::Routine ShowDelayToast(float seconds, std::string message);
  void ShowLoading();
  void DismissLoading();
  void NativeShare(::kelvora::NativeShare target);

  // --- Rate, share, store and exit (defined in game/native/hub_pages.cc) ---
  /// Opens this game's store page.
  void RateUS();
  /// Opens the publisher's other games in the store: a package's page when CommonData's
  /// MoreGames names one (it has a "."), else the publisher's list; nothing without CommonData.
  void MoreGames();
  /// The native rate alert (with a loaded BaseData and the native bridge).
  void ShowRatePopUp();
  /// The rate alert when level `levelNumber` offers it (RateOfferedAt).
  void ShowRatePopUp(int levelNumber);
  /// The native share alert with the document's message.
  void ShowSharePopUp();
  void ShowSharePopUp(int levelNumber);
  /// The back button's exit type 2: the side promotion's icon goes, then the game bridge's
  /// ShowExitPage opens the native exit page.
  void ExitPage();

  // --- Reached pages (forwarded to the analytics fan-out) ---
  using Page = AnalyticsHandler_Vantrel::Page;
  void SetReachedPage(Page page) { analytics_hub::SetReachedPage(page); }
  void SetReachedPage(Page page, std::int32_t levelNo) { analytics_hub::SetReachedPage(page, levelNo); }
  void SetReachedPage(const std::string& page) { analytics_hub::SetReachedPage(page); }
  void SetReachedPage(const std::string& page, std::int32_t levelNo) { analytics_hub::SetReachedPage(page, levelNo); }

  // --- Play-games (forwarded to GooglePlayGamesHandler) ---
  void ShowLeaderboard() { playgames_hub::ShowLeaderboard(); }
  void ShowAcheivments() { playgames_hub::ShowAcheivments(); }
  void UnlockAchievment(const std::string& id) { playgames_hub::UnlockAchievment(id); }
  void PushScoreToLeaderboard(const std::string& id, std::int64_t score) { playgames_hub::PushScoreToLeaderboard(id, score); }
  void GoogleSignIn() { playgames_hub::GoogleSignIn(); }
  /// Signs in to play-games with no purpose.
  void GoogleSignInOnStart() { playgames_hub::GoogleSignInOnStart(); }

  // --- Social login (forwarded to LoginHandler) ---
  /// Logs in with `type` through the login service; nothing when there is none.
  void Login(LoginHandler::LoginType type) {
    if (LoginHandler* login = LoginHandler::Instance.Get()) login->Login(type);
  }
  /// The player signed in or out of play-games.
  void OnSignIn(bool success) override;
  void OnSignOut(bool success) override;

  void Awake() override;
  void Start() override;

  /// Starts the document loader as a routine of the hub.
  void RequestingServerData();
  /// Both documents are in: starts the exit-image download, then the version check.
  void OnServerDataLoaded();
  /// Offers the update alert when the published version differs (online, with a document and
  /// the native bridge); otherwise goes on to the game.
  void CheckGameUpdatedVersion();
  void ShowUpdateVersionDailog();
  /// The update alert was declined or left: the game goes on.
  void OnUpdateVersionCancel();
  /// Prepares the in-house menu picture first when configured, else LoadNextScene.
  void ContinueToGame();
  /// The in-house menu picture is ready.
  void OnVantrelAdLoaded();
  /// The promotion video is ready to play (defined in game/ads/gif_ad_loading_handler.cc).
  void OnGifAdLoaded();
  /// Starts the install report when the device has a network, then loads "BaseScene".
  void LoadNextScene();
  /// Starts the install report routine.
  void OnDataLoaded();
  /// The start-up date-time plus the real seconds since the application started.
  kel::DateTime CurrentDateTime() const;
  /// Writes a sample CommonData, then a sample BaseData document to the log (one line each).
  void CreateDefaultServerJSON();

 private:
  void OnInternetChecked(bool isConnected);
  kel::Routine TimeRoutine();
  kel::Routine ExitImageRoutine(std::string url);

  kel::DateTime currentDateTime;
};

}  // namespace kelvora
