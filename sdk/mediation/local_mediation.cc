// The local mediation stand-in: loads, fills and plays ads on the engine's clock.
#include "sdk/mediation/local_mediation.h"

#include "engine/core/log.h"

namespace kel::sdk {

// Plays out interstitials and rewarded videos from stored deadlines and flags, with no thread or
// timer of its own. Init and LoadInterstitial record when an answer is due; Update compares those
// deadlines with the frame's time, draws the fill and raises the events. Both ad kinds share
// showing_, so one ad is on screen at a time. Times are measured by now_, so it has to be fed each
// frame, by PollEvents or Update, for deadlines to mean anything.
LocalMediation::LocalMediation(MediationSettings settings) : settings_(settings), rng_(settings.seed) {}

// Draws from [0, 1) with a strict comparison, so a rate of 1.0 accepts each draw and 0.0 none.
// Each call advances rng_, so the same seed repeats the same run of answers.
bool LocalMediation::Fill() {
  return std::uniform_real_distribution<double>(0.0, 1.0)(rng_) < settings_.fillRate;
}

void LocalMediation::Init(const std::string& appKey, const std::vector<AdUnit>& units) {
  if (appKey.empty()) Log::Warning("MEDIATION: Initialised without an application key");
  initialised_ = true;
  appKey_ = appKey;
  units_ = units;
  for (AdUnit unit : units)
    if (unit == AdUnit::RewardedVideo) rewardedRefillAt_ = Now() + settings_.rewardedAvailableAfter;
}

void LocalMediation::ValidateIntegration() {
  Log::Info(initialised_ ? "MEDIATION: Integration is valid (local stand-in)"
                         : "MEDIATION: Integration check before Init");
}

void LocalMediation::LoadBanner(BannerPosition position) {
  bannerLoaded_ = true;
  bannerVisible_ = true;
  bannerPosition_ = position;
}

void LocalMediation::DisplayBanner() {
  if (bannerLoaded_) bannerVisible_ = true;
}

void LocalMediation::HideBanner() { bannerVisible_ = false; }

void LocalMediation::LoadInterstitial() {
  // Counts each call, including those refused or ignored below.
  ++interstitialLoads_;
  if (!initialised_) {
    events_.interstitialLoadFailed.Invoke({510, "Interstitial load before Init"});
    return;
  }
  if (interstitialReady_ || interstitialAnswerAt_) return;  // one load at a time, as the SDK does
  interstitialAnswerAt_ = Now() + settings_.loadLatency;
}

void LocalMediation::ShowInterstitial() {
  if (!interstitialReady_ || showing_) {
    events_.interstitialShowFailed.Invoke({509, "No interstitial ready to show"});
    return;
  }
  // State changes before the events, so a handler that tries to show another ad is refused.
  interstitialReady_ = false;
  showing_ = ShowingAd{AdKind::Interstitial, Now(), settings_.interstitialLength};
  events_.interstitialOpened.Invoke();
  events_.interstitialShowSucceeded.Invoke();
}

void LocalMediation::ShowRewardedVideo() {
  if (!rewardedAvailable_ || showing_) {
    events_.rewardedVideoShowFailed.Invoke({509, "No rewarded video available"});
    return;
  }
  rewardedAvailable_ = false;
  events_.rewardedVideoAvailabilityChanged.Invoke(false);
  showing_ = ShowingAd{AdKind::RewardedVideo, Now(), settings_.videoLength};
  rewardedEnded_ = false;
  events_.rewardedVideoOpened.Invoke();
  events_.rewardedVideoStarted.Invoke();
}

void LocalMediation::CloseAd() {
  if (!showing_) return;
  // Copied out because the reset destroys the ad; resetting before the event lets a handler of it
  // show another ad.
  AdKind kind = showing_->kind;
  showing_.reset();
  if (kind == AdKind::Interstitial) {
    events_.interstitialClosed.Invoke();
    return;
  }
  events_.rewardedVideoClosed.Invoke();
  // The next video is fetched once this one is gone.
  rewardedRefillAt_ = Now() + settings_.loadLatency;
}

void LocalMediation::Update(const FrameTime& frame) {
  now_ = frame.realtimeSinceStartup;
  double now = now_;
  if (interstitialAnswerAt_ && now >= *interstitialAnswerAt_) {
    // Cleared before the events, so a handler of the failure can call LoadInterstitial at once;
    // with the old deadline in place that call would be ignored.
    interstitialAnswerAt_.reset();
    if (Fill()) {
      interstitialReady_ = true;
      events_.interstitialReady.Invoke();
    } else {
      events_.interstitialLoadFailed.Invoke({509, "No fill"});
    }
  }
  if (rewardedRefillAt_ && now >= *rewardedRefillAt_ && !showing_) {
    if (Fill()) {
      rewardedRefillAt_.reset();
      rewardedAvailable_ = true;
      events_.rewardedVideoAvailabilityChanged.Invoke(true);
    } else {
      rewardedRefillAt_ = now + settings_.loadLatency;  // try again later
    }
  }
  if (!showing_) return;
  // A 15 s video started at 20.0 pays in the first frame at 35.0 or later.
  double played = now - showing_->startedAt;
  if (showing_->kind == AdKind::RewardedVideo && !rewardedEnded_ && played >= showing_->length) {
    // A video played to its end pays before it closes.
    rewardedEnded_ = true;
    events_.rewardedVideoEnded.Invoke();
    events_.rewardedVideoRewarded.Invoke("DefaultRewardedVideo");
    CloseAd();
  } else if (showing_->kind == AdKind::Interstitial && settings_.autoCloseInterstitials &&
             played >= showing_->length) {
    CloseAd();
  }
}

}  // namespace kel::sdk
