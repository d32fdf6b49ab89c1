// The mediation adapter: start-up, the two request routines, the outcome decision, banners.
#include "game/ads/iron_source_handler.h"

#include "engine/core/log.h"
#include "game/services/plugin_manager.h"

namespace kelvora {
namespace {
using kel::sdk::Mediation;
}  // namespace

void IronSourceHandler::Start() {
  Mediation* agent = Mediation::Instance();
  if (!agent) {
    kel::Log::Error("ADS: No mediation service; the game runs without ads");
    return;
  }
  // Subscribing comes first, so an event the service raises during Init already finds its handler.
  Subscribe(agent->Events());
  agent->Init(App_ID, {kel::sdk::AdUnit::RewardedVideo, kel::sdk::AdUnit::Interstitial, kel::sdk::AdUnit::Banner});
  agent->ValidateIntegration();
}

void IronSourceHandler::Subscribe(kel::sdk::MediationEvents& e) {
  // Every handler is owned by this adapter, so none outlives it.
  kel::ObjectId self = Id();
  // Four events have an effect below: the reward and the rewarded close decide a video's outcome,
  // and interstitial ready and load-failed settle the hub's slot. The others get handlers that do
  // nothing.
  auto nothing = [] {};
  auto nothingWithError = [](const kel::sdk::AdError&) {};
  e.rewardedVideoOpened.Add(nothing, self);
  e.rewardedVideoClosed.Add([this] { OnRewardedVideoClosed(); }, self);
  e.rewardedVideoAvailabilityChanged.Add([](bool) {}, self);
  e.rewardedVideoStarted.Add(nothing, self);
  e.rewardedVideoEnded.Add(nothing, self);
  e.rewardedVideoRewarded.Add([this](const std::string&) { isRewardAvailable = true; }, self);
  e.rewardedVideoShowFailed.Add(nothingWithError, self);
  // Completes a load begun by RequestInterstitial. The hub is looked up when the event fires
  // rather than captured, so an event that arrives without a hub is only logged.
  e.interstitialReady.Add(
      [] {
        kel::Log::Info("IronSource Request Loaded");
        if (PluginManager* hub = PluginManager::Instance.Get()) hub->LoadedAd = ADS::IRONSOURCE;
      },
      self);
  e.interstitialLoadFailed.Add(
      [](const kel::sdk::AdError&) {
        kel::Log::Info("IronSource Request Failed");
        if (PluginManager* hub = PluginManager::Instance.Get()) hub->InterstitialFailover();
      },
      self);
  e.interstitialShowSucceeded.Add(nothing, self);
  e.interstitialShowFailed.Add(nothingWithError, self);
  e.interstitialClicked.Add(nothing, self);
  e.interstitialOpened.Add(nothing, self);
  e.interstitialClosed.Add(nothing, self);
}

// The outcome rests on isRewardAvailable, which the reward event sets. A close that finds it set
// reports a finished video; a close that finds it unset reports a middle close.
void IronSourceHandler::OnRewardedVideoClosed() {
  PluginManager* hub = PluginManager::Instance.Get();
  if (isRewardAvailable) {
    // Cleared even without a hub, so one reward does not also pay for the next video's close.
    isRewardAvailable = false;
    if (hub) hub->OnRewardedVideoFinished();
  } else if (hub) {
    hub->OnRewardVideoMiddleClosed();
  }
}

kel::Routine IronSourceHandler::RequestInterstitial() {
  co_await kel::NextFrame();
  PluginManager* hub = PluginManager::Instance.Get();
  Mediation* agent = Mediation::Instance();
  if (!hub || !hub->isInternetAvailable || !agent) co_return;  // the slot stays LOADING
  // An interstitial the service already holds fills the slot at once. Otherwise the load only
  // starts here, and its result reaches the hub through the ready or load-failed handler in
  // Subscribe.
  if (agent->IsInterstitialReady()) {
    kel::Log::Info("Ironsource interstial loaded");
    hub->LoadedAd = ADS::IRONSOURCE;
  } else {
    agent->LoadInterstitial();
  }
}

// The ad outcomes are ordinary events of a run (no video is often ready): information lines for the
// log, not warnings for the terminal.
kel::Routine IronSourceHandler::RequestRewardedVideo() {
  co_await kel::NextFrame();
  PluginManager* hub = PluginManager::Instance.Get();
  if (!hub) co_return;
  // Unlike the interstitial routine, this one starts no load: it asks once and settles the slot
  // either way. A missing service counts as unavailable and so leads to the failover too.
  if (IsRewardedVideoAvailable()) {
    kel::Log::Info("Ironsource Rewarded Ad Loaded");
    hub->LoadedRewardedAd = ADS::IRONSOURCE;
  } else {
    kel::Log::Info("Ironsource Rewarded Ad Failed");
    hub->RewardedFailover();
  }
}

bool IronSourceHandler::IsInterstitialLoaded() const {
  Mediation* agent = Mediation::Instance();
  return agent && agent->IsInterstitialReady();
}

void IronSourceHandler::ShowInterstitial() {
  if (Mediation* agent = Mediation::Instance()) agent->ShowInterstitial();
}

bool IronSourceHandler::IsRewardedVideoAvailable() const {
  Mediation* agent = Mediation::Instance();
  return agent && agent->IsRewardedVideoAvailable();
}

void IronSourceHandler::ShowRewardedVideo() {
  if (Mediation* agent = Mediation::Instance()) agent->ShowRewardedVideo();
}

// isRequested separates the first show from later ones. Show, hide, show gives LoadBanner,
// HideBanner, DisplayBanner; the position counts only in that first load, and a hide before it
// does nothing.
void IronSourceHandler::ShowBanner(bool isShow, kel::sdk::BannerPosition position) {
  Mediation* agent = Mediation::Instance();
  if (!agent) return;
  if (isShow) {
    if (isRequested) {
      agent->DisplayBanner();
    } else {
      agent->LoadBanner(position);
      isRequested = true;
    }
  } else if (isRequested) {
    agent->HideBanner();
  }
}

void IronSourceHandler::OnApplicationPause(bool paused) {
  if (Mediation* agent = Mediation::Instance()) agent->OnApplicationPause(paused);
}

}  // namespace kelvora
