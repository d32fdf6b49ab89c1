// The base scene: the promotion picture overlay, then on to the menu.
#include "game/ads/menu_ad_handler_vantrel.h"

#include <algorithm>
#include <fstream>
#include <iterator>

#include "engine/app/application.h"
#include "engine/core/context.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/ads/gif_ad_loading_handler.h"
#include "game/ads/promotion_downloads.h"
#include "game/ads/vantrel_ad_handler_vantrel.h"
#include "game/native/vantrel_lib_handler_vantrel.h"
#include "game/record/game_data_handler.h"
#include "game/services/main_thread.h"
#include "game/services/next_scene_loader.h"
#include "game/services/plugin_manager.h"
#include "game/services/server_data_handler.h"

namespace kelvora {
namespace {

// The overlay shows once per run.
const kel::RunStatic kAdLoadedForTheRun(MenuAdHandler_Vantrel::isAdLoaded);

constexpr const char* kBaseScene = "BaseScene";

bool Reachable() { return kel::Application::InternetReachability() != kel::NetworkReachability::NotReachable; }

void LoadLocalRecord() {
  if (GameDataHandler* records = GameDataHandler::Instance.Get()) records->NoInternetLoadGameData();
}

std::string StorePage(const std::string& package) { return "market://details?id=" + package; }

}  // namespace

void MenuAdHandler_Vantrel::Awake() {
  Instance = this;
  GameSceneLink::Instance = this;
}

void MenuAdHandler_Vantrel::Start() {
  if (!Reachable()) {
    MoveOn();
    return;
  }
  ServerDataHandler* data = ServerDataHandler::Instance.Get();
  const CommonData* common = data ? data->CommonData.get() : nullptr;
  const std::vector<std::string>* excluded = common ? &common->MenuAd.excludeMenuAds : nullptr;
  bool excludedHere = excluded && std::find(excluded->begin(), excluded->end(), kel::Application::Identifier()) !=
                                      excluded->end();
  if (common && !excludedHere && !isAdLoaded) {
    TotalAdsCount = data->BaseData ? static_cast<std::int32_t>(data->BaseData->MenuAds.size()) : 0;
    ConsiderAd();
    return;
  }
  LoadLocalRecord();
  MoveOn();
}

void MenuAdHandler_Vantrel::ConsiderAd() {
  ServerDataHandler* data = ServerDataHandler::Instance.Get();
  while (PresentAdIndex < TotalAdsCount && data && data->BaseData &&
         static_cast<std::size_t>(PresentAdIndex) < data->BaseData->MenuAds.size()) {
    ADS entry = data->BaseData->MenuAds[static_cast<std::size_t>(PresentAdIndex)];
    if (entry == ADS::ADMOB && kel::SceneManager::GetActiveScene().buildIndex == 1) {
      ++PresentAdIndex;
      continue;
    }
    if (entry == ADS::VANTREL) {
      StartCoroutine(ShowOverlay());
      isAdLoaded = true;
      return;
    }
    break;
  }
  // Nothing to show here (another network's entry, or the end of the list): the base scene
  // does not wait for a cloud step that may never come, it moves on.
  LoadLocalRecord();
  MoveOn();
}

kel::Routine MenuAdHandler_Vantrel::ShowOverlay() {
  std::filesystem::path path = PromotionPath(kMenuAdFile);
  ServerDataHandler* data = ServerDataHandler::Instance.Get();
  std::string package = data && data->CommonData ? data->CommonData->MenuAd.VantrelAd.PackageName : "";
  VantrelLibHandler_Vantrel* bridge = VantrelLibHandler_Vantrel::Instance.Get();
  std::error_code ec;
  bool installed = bridge && bridge->IsGameAlreadyInstalled(package);
  std::vector<std::uint8_t> bytes;
  if (!installed && std::filesystem::is_regular_file(path, ec)) {
    std::ifstream in(path, std::ios::binary);
    bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  bool portrait = PluginManager::Instance && PluginManager::Instance->isPotraitGame;
  auto texture = std::make_shared<kel::Texture>(portrait ? 338 : 600, portrait ? 600 : 372, std::vector<std::uint8_t>{},
                                                "vantrel_ad");
  // A picture that does not decode is as good as none (LoadImage has logged why).
  if (bytes.empty() || !texture->LoadImage(bytes) || !MenuAd || !menuAd) {
    SetPromotionReport("menuPicture", installed ? "skipped-installed" : "skipped-no-picture");
    kel::Ref<MenuAdHandler_Vantrel> self = this;
    MainThread::Call([self] {
      if (MenuAdHandler_Vantrel* handler = self.Get()) handler->GooglePlayGamesMainThread();
    });
    co_return;
  }
  menuAdTexture = texture;
  kel::Rect whole{0, 0, static_cast<float>(texture->Width()), static_cast<float>(texture->Height())};
  menuAd->sprite = std::make_shared<kel::Sprite>(texture, whole, kel::Vector2{0, 0}, "vantrel_ad");
  // The picture's element takes the picture's shape, so the close button sits on its corner.
  if (kel::RectTransform* rect = menuAd->GetRectTransform()) {
    float fit = std::min(kPictureArea.x / whole.width, kPictureArea.y / whole.height);
    rect->SetSizeDelta({whole.width * fit, whole.height * fit});
  }
  MenuAd->SetActive(true);
  SetPromotionReport("menuPicture", "shown");
  co_await kel::NextFrame{};
}

void MenuAdHandler_Vantrel::GooglePlayGamesMainThread() {
  LoadLocalRecord();
  MoveOn();
}

void MenuAdHandler_Vantrel::OnApplicationPause(bool paused) {
  if (paused || kel::SceneManager::GetActiveScene().name != kBaseScene) return;
  if (MenuAd && MenuAd->ActiveSelf()) Close();
}

void MenuAdHandler_Vantrel::Close() {
  LoadLocalRecord();
  MoveOn();
  if (MenuAd) MenuAd->SetActive(false);
}

void MenuAdHandler_Vantrel::OnAdClick() {
  ServerDataHandler* data = ServerDataHandler::Instance.Get();
  if (!data || !data->CommonData) return;
  SetPromotionReport("menuPictureTapped", true);
  kel::Application::OpenURL(StorePage(data->CommonData->MenuAd.VantrelAd.PackageName));
}

void MenuAdHandler_Vantrel::LoadGameScene() {
  // The cloud step may end while the player looks at the picture; the scene stays until the
  // overlay is closed, which moves on.
  if (MenuAd && MenuAd->ActiveSelf()) return;
  MoveOn();
}

void MenuAdHandler_Vantrel::MoveOn() {
  // The close button, the return from the store and the cloud step can each ask; the scene
  // moves on once.
  if (movedOn_) return;
  movedOn_ = true;
  PluginManager* hub = PluginManager::Instance.Get();
  ServerDataHandler* data = ServerDataHandler::Instance.Get();
  GameDataHandler* records = GameDataHandler::Instance.Get();
  if (hub && hub->isInternetAvailable && data && data->CommonData) {
    int stored = records && records->GameData ? records->GameData->miniMoregamesVersion : 0;
    VantrelAdHandler_Vantrel* icons = VantrelAdHandler_Vantrel::Instance.Get();
    if (icons && data->CommonData->MiniMoreGames.version != stored) icons->StartCoroutine(icons->DownloadMiniMoreGames());
    // The promotion video is fetched as the menu opens, so its panel can play it there.
    if (GifAdLoadingHandler* video = GifAdLoadingHandler::Instance.Get()) video->StartCoroutine(video->DownloadGifAd());
  }
  LoadHubsNextScene();
}

void MenuAdHandler_Vantrel::ShowInterstitial() {
  if (PluginManager* hub = PluginManager::Instance.Get()) hub->ShowLevelCompletedInterstitialAd();
}

void MenuAdHandler_Vantrel::ShowRewardedVideo() {
  if (PluginManager* hub = PluginManager::Instance.Get()) hub->ShowRewardedVideoAd(RewardType_Vantrel::Revive);
}

void MenuAdHandler_Vantrel::RequestInterstitial() {
  if (PluginManager* hub = PluginManager::Instance.Get()) hub->RequestInterstitial();
}

}  // namespace kelvora
