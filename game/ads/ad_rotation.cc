// The hub's two ad slots: which network each request tries, how the rotation moves on from one
// request to the next, how a failed load falls over to the next entry, and the paced shows
// after a level. Only IRONSOURCE entries request anything; the start-up makes every entry of
// both lists IRONSOURCE, so in play the lists decide how many attempts are made, in which order.
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/time.h"
#include "game/ads/bridge_manager_vantrel.h"
#include "game/ads/iron_source_handler.h"
#include "game/record/game_data_handler.h"
#include "game/services/main_thread.h"
#include "game/services/plugin_manager.h"
#include "game/services/server_data_handler.h"

namespace kelvora {
namespace {

const BaseData* Config() {
  ServerDataHandler* data = ServerDataHandler::Instance.Get();
  return data ? data->BaseData.get() : nullptr;
}

const std::vector<ADS>& InterstitialList() {
  static const std::vector<ADS> kNone;
  const BaseData* base = Config();
  return base ? base->InterstitialAds : kNone;
}

const std::vector<ADS>& RewardedList() {
  static const std::vector<ADS> kNone;
  const BaseData* base = Config();
  return base ? base->RewardVideoAds : kNone;
}

int Length(const std::vector<ADS>& list) { return static_cast<int>(list.size()); }

// Entries that only hold a place in the interstitial list: nothing is requested and the slot
// stays LOADING. Every other value but IRONSOURCE is a skip value there.
bool IsPlaceholderNetwork(ADS entry) {
  switch (entry) {
    case ADS::HOSTADS:
    case ADS::ADMOB:
    case ADS::VUNGLE:
    case ADS::FACEBOOK:
    case ADS::APPLOVIN:
    case ADS::MOPUB: return true;
    default: return false;
  }
}

bool IsFree(ADS slot) { return slot == ADS::NONE || slot == ADS::NEWREQUEST; }

// One slot's rotation fields, so the interstitial and rewarded algorithms are written once.
struct SlotRotation {
  int& position;
  int& cycleCount;
  int& index;
  ADS& state;
  ADSHOWINGTYPE type;
  int backupCount;
  const std::vector<ADS>& list;
};

// Advances the rotation position; returns the entry to request.
int NextRotationEntry(SlotRotation s) {
  s.position += 1;
  if (s.type == ADSHOWINGTYPE::BACKUP_ROTATIONAL) {
    s.cycleCount = 1;
    if (s.position >= s.backupCount) s.position = 0;
  }
  if (s.position >= Length(s.list)) s.position = 0;
  return s.position;
}

// The failover step: marks the slot failed and returns the entry to try next.
int FailoverEntry(SlotRotation s) {
  s.state = ADS::NEWREQUEST;
  s.index += 1;
  if (s.type == ADSHOWINGTYPE::BACKUP_ROTATIONAL) {
    const int n = s.backupCount;
    if (s.index == n && s.cycleCount < n)
      s.index = 0;  // wrap inside the rotation group
    else if (s.cycleCount == n)
      s.index = n;  // the group is done: the backups follow it
    s.cycleCount = s.cycleCount == Length(s.list) ? 1 : s.cycleCount + 1;
  }
  if (s.index >= Length(s.list)) s.index = 0;
  s.position = s.index;  // the next rotation request continues after the entry now tried
  return s.index;
}

}  // namespace

// --- Interstitials ---

void PluginManager::RequestInterstitial() {
  const BaseData* base = Config();
  if (!ServerDataHandler::Instance || !base) return;
  if (base->InterstitialAdsShowingType == ADSHOWINGTYPE::NORMAL)
    RequestInterstitial(0);
  else if (base->InterstitialAdsShowingType == ADSHOWINGTYPE::ROTATIONAL ||
           base->InterstitialAdsShowingType == ADSHOWINGTYPE::BACKUP_ROTATIONAL)
    RequestRotationInterstitialAd();
}

void PluginManager::RequestRotationInterstitialAd() {
  const BaseData* base = Config();
  if (!base) return;
  RequestInterstitial(NextRotationEntry({RotationInterstitialAdsPreference(), BackupRotationalInterstitialAdsCountInGame,
                                         RequestInterstitialIndex, LoadedAd, base->InterstitialAdsShowingType,
                                         base->BackupRotationalInterstitialAdsCount, base->InterstitialAds}));
}

void PluginManager::RequestInterstitial(int index) {
  if (!IsFree(LoadedAd)) return;
  const std::vector<ADS>& list = InterstitialList();
  // A skip value restarts the request at entry 0. When entry 0 is itself a skip value the
  // restart would never end, so a request makes at most one restart.
  for (bool restarted = false;; restarted = true) {
    LoadedAd = ADS::LOADING;
    if (index < 0 || index >= Length(list)) {
      LoadedAd = ADS::NONE;
      return;
    }
    RequestInterstitialIndex = index;
    ADS entry = list[static_cast<std::size_t>(index)];
    if (entry == ADS::IRONSOURCE) {
      if (IronSourceHandler* adapter = IronSourceHandler::Instance.Get())
        StartCoroutine(adapter->RequestInterstitial());
      return;
    }
    if (IsPlaceholderNetwork(entry)) return;
    LoadedAd = ADS::NEWREQUEST;
    RequestInterstitialIndex = 0;
    if (restarted) {
      kel::Log::Error("ADS: The interstitial list offers no network to request");
      return;
    }
    index = 0;
  }
}

void PluginManager::InterstitialFailover() {
  const BaseData* base = Config();
  if (!base) return;
  RequestInterstitial(FailoverEntry({RotationInterstitialAdsPreference(), BackupRotationalInterstitialAdsCountInGame,
                                     RequestInterstitialIndex, LoadedAd, base->InterstitialAdsShowingType,
                                     base->BackupRotationalInterstitialAdsCount, base->InterstitialAds}));
}

// --- Rewarded videos ---

void PluginManager::RequestRewardedVideoAd() {
  const BaseData* base = Config();
  if (!ServerDataHandler::Instance || !base) return;
  if (base->RewardedAdsShowingType == ADSHOWINGTYPE::NORMAL)
    RequestRewardedVideoAd(0);
  else if (base->RewardedAdsShowingType == ADSHOWINGTYPE::ROTATIONAL ||
           base->RewardedAdsShowingType == ADSHOWINGTYPE::BACKUP_ROTATIONAL)
    RequestRotationRewardedAd();
}

void PluginManager::RequestRotationRewardedAd() {
  const BaseData* base = Config();
  if (!base) return;
  RequestRewardedVideoAd(NextRotationEntry({RotationRewardedAdsPreference(), BackupRotationalRewardedAdsCountInGame,
                                            RewardedVideoAdIndex, LoadedRewardedAd, base->RewardedAdsShowingType,
                                            base->BackupRotationalRewardedAdsCount, base->RewardVideoAds}));
}

void PluginManager::RequestRewardedVideoAd(int index) {
  if (!isInternetAvailable || !IsFree(LoadedRewardedAd)) return;
  LoadedRewardedAd = ADS::LOADING;
  const std::vector<ADS>& list = RewardedList();
  if (index < 0 || index >= Length(list)) {
    LoadedRewardedAd = ADS::NONE;
    return;
  }
  RewardedVideoAdIndex = index;
  if (list[static_cast<std::size_t>(index)] != ADS::IRONSOURCE) return;  // a placeholder: stays LOADING
  if (IronSourceHandler* adapter = IronSourceHandler::Instance.Get()) StartCoroutine(adapter->RequestRewardedVideo());
}

void PluginManager::RewardedFailover() {
  const BaseData* base = Config();
  if (!base) return;
  RequestRewardedVideoAd(FailoverEntry({RotationRewardedAdsPreference(), BackupRotationalRewardedAdsCountInGame,
                                        RewardedVideoAdIndex, LoadedRewardedAd, base->RewardedAdsShowingType,
                                        base->BackupRotationalRewardedAdsCount, base->RewardVideoAds}));
}

// --- Showing ---

void PluginManager::ShowInterstialAd() {
  if (!isInternetAvailable || !GameDataHandler::Instance) return;
  IronSourceHandler* adapter = IronSourceHandler::Instance.Get();
  if (LoadedAd == ADS::IRONSOURCE && adapter && adapter->IsInterstitialLoaded()) adapter->ShowInterstitial();
  if (LoadedAd != ADS::LOADING) LoadedAd = ADS::NONE;
}

kel::Routine PluginManager::ShowLevelCompletedInterstitialAd(int) {
  if (!isInternetAvailable) co_return;
  const BaseData* base = Config();
  co_await kel::WaitForSeconds(base ? base->AdsDelay.LevelCompletedDelay : 0.f);
  ShowInterstialAd();
}

kel::Routine PluginManager::ShowLevelFailedInterstitialAd(int) {
  if (!isInternetAvailable) co_return;
  const BaseData* base = Config();
  co_await kel::WaitForSeconds(base ? base->AdsDelay.LevelFailedDelay : 0.f);
  ShowInterstialAd();
}

void PluginManager::ShowLevelCompletedInterstitialAd() {
  StartCoroutine(ShowLevelCompletedInterstitialAd(0));
  SetReachedPage(Page::LC_page);
}

void PluginManager::ShowPauseToHomeInterstitalAd() {
  StartCoroutine(ShowLevelCompletedInterstitialAd(0));
  SetReachedPage(Page::Pause_To_Home);
}

void PluginManager::ShowLevelFailedInterstitialAd() {
  const BaseData* base = Config();
  if (ServerDataHandler::Instance && base && base->isalterAds) {
    // Alternation: the 1st, 3rd, 5th … failure of the run asks for an interstitial.
    if (LevelFailCount() % 2 == 0) {
      StartCoroutine(ShowLevelFailedInterstitialAd(0));
      kel::Log::Error("Level Failed Ad Called");
      SetReachedPage(Page::LF_page);
    }
  } else {
    StartCoroutine(ShowLevelFailedInterstitialAd(0));
    SetReachedPage(Page::LF_page);
  }
  LevelFailCount() += 1;
}

void PluginManager::ShowRewardedVideoAd(RewardType_Vantrel placement) {
  if (!isInternetAvailable) {
    ShowToast("Internet Not Available");
    return;
  }
  // NEWREQUEST counts as "no video loaded" too: the last attempt failed and a new one runs.
  if (LoadedRewardedAd == ADS::NONE || LoadedRewardedAd == ADS::LOADING || LoadedRewardedAd == ADS::NEWREQUEST) {
    ShowToast("Please wait, the video ad is loading");
    if (BridgeManager_Vantrel* bridge = BridgeManager_Vantrel::Instance.Get()) bridge->OnNoRewardedVideoAdsFound();
    return;
  }
  RewardPlacement = placement;
  const std::vector<ADS>& list = RewardedList();
  if (RewardedVideoAdIndex < 0 || RewardedVideoAdIndex >= Length(list)) return;
  if (list[static_cast<std::size_t>(RewardedVideoAdIndex)] == ADS::IRONSOURCE)
    if (IronSourceHandler* adapter = IronSourceHandler::Instance.Get()) adapter->ShowRewardedVideo();
  if (LoadedRewardedAd != ADS::LOADING) LoadedRewardedAd = ADS::NONE;
}

void PluginManager::OnNoAdsFound() { DismissLoading(); }

// --- Outcomes ---

void PluginManager::OnRewardedVideoFinished() {
  // The reward touches cash and pages: it runs at the dispatcher's next turn.
  MainThread::Call([] {
    if (BridgeManager_Vantrel* bridge = BridgeManager_Vantrel::Instance.Get()) bridge->MainThreadOnRewardedFinished();
  });
}

void PluginManager::OnRewardVideoMiddleClosed() {
  if (BridgeManager_Vantrel* bridge = BridgeManager_Vantrel::Instance.Get()) bridge->OnRewardVideoMiddleClosed();
}

void PluginManager::Update() { lastShown += kel::Time::DeltaTime(); }

}  // namespace kelvora
