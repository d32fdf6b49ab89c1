// LocalMediation: a stand-in of the mediation service that behaves like a live network. It
// fills loads at a set rate after a set latency, makes rewarded videos available some time
// after start-up, and plays ads for their length on the engine's real (unscaled) time. In a
// window an ad screen shows the ad being played (see ShowingAd) and its close button calls
// CloseAd; headless, ads play out on the clock or as a test drives them.
#pragma once

#include <cstdint>
#include <optional>
#include <random>

#include "engine/core/engine.h"
#include "sdk/mediation/mediation.h"

namespace kel::sdk {

struct MediationSettings {
  double fillRate = 1.0;                // chance that a load (or a rewarded refill) succeeds
  double loadLatency = 1.0;             // seconds from a load to its answer
  double rewardedAvailableAfter = 3.0;  // seconds from Init to the first rewarded video
  double videoLength = 15.0;            // seconds a rewarded video plays
  double interstitialLength = 5.0;      // seconds until a headless interstitial closes itself
  bool autoCloseInterstitials = true;   // headless: close interstitials after their length
  std::uint32_t seed = 1;               // fill decisions are random but repeatable
};

enum class AdKind { Interstitial, RewardedVideo };

/// The ad on screen.
struct ShowingAd {
  AdKind kind;
  double startedAt;  // real seconds since start-up
  double length;     // seconds; a rewarded video pays when it has played this long
};

class LocalMediation final : public Mediation, public System {
 public:
  explicit LocalMediation(MediationSettings settings = {});

  void Init(const std::string& appKey, const std::vector<AdUnit>& units) override;
  void ValidateIntegration() override;
  void LoadBanner(BannerPosition position) override;
  void DisplayBanner() override;
  void HideBanner() override;
  void LoadInterstitial() override;
  bool IsInterstitialReady() const override { return interstitialReady_; }
  void ShowInterstitial() override;
  bool IsRewardedVideoAvailable() const override { return rewardedAvailable_; }
  void ShowRewardedVideo() override;
  void OnApplicationPause(bool paused) override { paused_ = paused; }

  /// Takes the frame's real time, which the calls made during the frame measure by.
  void PollEvents(const FrameTime& frame) override { now_ = frame.realtimeSinceStartup; }
  /// Plays the ad on screen on; raises timed events.
  void Update(const FrameTime& frame) override;

  /// The player closes the ad on screen: a rewarded video closed before its end pays nothing.
  void CloseAd();
  const std::optional<ShowingAd>& Showing() const { return showing_; }

  bool Initialised() const { return initialised_; }
  /// What the service was initialised with: the account's key and the ad units, in order.
  const std::string& AppKey() const { return appKey_; }
  const std::vector<AdUnit>& Units() const { return units_; }
  bool BannerLoaded() const { return bannerLoaded_; }
  bool BannerVisible() const { return bannerVisible_; }
  bool Paused() const { return paused_; }
  MediationSettings& Settings() { return settings_; }
  int InterstitialLoads() const { return interstitialLoads_; }

 private:
  bool Fill();
  /// Real seconds since start-up as of this frame (the engine's, handed in each frame).
  double Now() const { return now_; }

  MediationSettings settings_;
  std::mt19937 rng_;
  double now_ = 0;
  bool initialised_ = false;
  std::string appKey_;
  std::vector<AdUnit> units_;
  bool paused_ = false;
  bool bannerLoaded_ = false, bannerVisible_ = false;
  std::optional<BannerPosition> bannerPosition_;
  bool interstitialReady_ = false;
  std::optional<double> interstitialAnswerAt_;
  bool rewardedAvailable_ = false;
  std::optional<double> rewardedRefillAt_;
  std::optional<ShowingAd> showing_;
  bool rewardedEnded_ = false;
  int interstitialLoads_ = 0;
};

}  // namespace kel::sdk
