// The ad-mediation service as the game sees it: one agent that initialises, loads and shows
// interstitials, rewarded videos and banners, and reports what happened through its events.
// Events are raised on the main thread.
#pragma once

#include <string>
#include <vector>

#include "engine/core/event.h"

namespace kel::sdk {

struct AdError {
  int code = 0;
  std::string description;
};

enum class AdUnit { RewardedVideo, Interstitial, Banner };
enum class BannerPosition { Top = 1, Bottom = 2 };

/// The agent's fourteen events, in the order the game subscribes to them.
struct MediationEvents {
  Event<> rewardedVideoOpened;
  Event<> rewardedVideoClosed;
  Event<bool> rewardedVideoAvailabilityChanged;
  Event<> rewardedVideoStarted;
  Event<> rewardedVideoEnded;
  Event<const std::string&> rewardedVideoRewarded;  // placement name
  Event<const AdError&> rewardedVideoShowFailed;
  Event<> interstitialReady;
  Event<const AdError&> interstitialLoadFailed;
  Event<> interstitialShowSucceeded;
  Event<const AdError&> interstitialShowFailed;
  Event<> interstitialClicked;
  Event<> interstitialOpened;
  Event<> interstitialClosed;
};

class Mediation {
 public:
  virtual ~Mediation() = default;

  /// Starts the service with the account's application key and the ad units it will serve.
  /// Rewarded videos then become available on their own; nothing else is loaded.
  virtual void Init(const std::string& appKey, const std::vector<AdUnit>& units) = 0;
  /// Checks the set-up and logs what it finds.
  virtual void ValidateIntegration() = 0;

  virtual void LoadBanner(BannerPosition position) = 0;
  virtual void DisplayBanner() = 0;
  virtual void HideBanner() = 0;

  /// Starts loading an interstitial; the answer is interstitialReady or interstitialLoadFailed.
  virtual void LoadInterstitial() = 0;
  virtual bool IsInterstitialReady() const = 0;
  virtual void ShowInterstitial() = 0;

  virtual bool IsRewardedVideoAvailable() const = 0;
  virtual void ShowRewardedVideo() = 0;

  virtual void OnApplicationPause(bool paused) = 0;

  MediationEvents& Events() { return events_; }

  /// The agent the game talks to; null until the executable (or a test) installs one.
  static Mediation* Instance();
  static void SetInstance(Mediation* agent);

 protected:
  MediationEvents events_;
};

}  // namespace kel::sdk
