// The ad-mediation service as the game sees it: one agent that initialises, loads and shows
// interstitials, rewarded videos and banners, and reports what happened through its events.
// Every call is made on the main thread, any time after the agent is installed; events are
// raised on the main thread, either within the call (a refusal, an ad opening) or in a later
// frame (a load's answer, an ad's end), never from another thread.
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

  /// Starts the service with the account's application key and the ad units it will serve;
  /// call once, before any load. When the units include rewarded videos, one becomes available
  /// on its own (fill permitting): a later frame raises rewardedVideoAvailabilityChanged(true).
  /// Nothing else is loaded.
  virtual void Init(const std::string& appKey, const std::vector<AdUnit>& units) = 0;
  /// Checks the set-up and logs what it finds; raises no event.
  virtual void ValidateIntegration() = 0;

  /// Loads a banner at `position` and shows it; raises no event.
  virtual void LoadBanner(BannerPosition position) = 0;
  /// Shows or hides a loaded banner; raises no event.
  virtual void DisplayBanner() = 0;
  virtual void HideBanner() = 0;

  /// Starts loading an interstitial. The answer comes in a later frame: interstitialReady, or
  /// interstitialLoadFailed (also at once, within the call, when called before Init). A second
  /// call while one load is pending or an interstitial is ready does nothing.
  virtual void LoadInterstitial() = 0;
  /// Whether a loaded interstitial waits to be shown.
  virtual bool IsInterstitialReady() const = 0;
  /// Shows the ready interstitial: interstitialOpened and interstitialShowSucceeded within the
  /// call, interstitialClosed when it is dismissed (a later frame). With none ready, or an ad
  /// already on screen: interstitialShowFailed within the call.
  virtual void ShowInterstitial() = 0;

  /// Whether a rewarded video can be shown now.
  virtual bool IsRewardedVideoAvailable() const = 0;
  /// Plays the available rewarded video: rewardedVideoAvailabilityChanged(false),
  /// rewardedVideoOpened and rewardedVideoStarted within the call. Played to its end (a later
  /// frame): rewardedVideoEnded, rewardedVideoRewarded, then rewardedVideoClosed; closed early:
  /// rewardedVideoClosed alone. The next video becomes available later by itself. With none
  /// available, or an ad already on screen: rewardedVideoShowFailed within the call.
  virtual void ShowRewardedVideo() = 0;

  /// The application went to the background or came back; raises no event.
  virtual void OnApplicationPause(bool paused) = 0;

  MediationEvents& Events() { return events_; }

  /// The agent the game talks to; null until the executable (or a test) installs one.
  static Mediation* Instance();
  static void SetInstance(Mediation* agent);

 protected:
  MediationEvents events_;
};

}  // namespace kel::sdk
