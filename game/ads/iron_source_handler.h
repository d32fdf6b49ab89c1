// IronSourceHandler: the game's adapter to the mediation service. It starts the service, runs
// the request routines the hub starts for its two slots, reports loads and failures into the
// slots, shows ads for the hub and turns a rewarded video's close into a paid or unpaid outcome.
#pragma once

#include <string>

#include "engine/core/component.h"
#include "engine/core/object.h"
#include "engine/core/routine.h"
#include "sdk/mediation/mediation.h"

namespace kelvora {

class IronSourceHandler : public kel::Behaviour {
 public:
  static inline kel::Ref<IronSourceHandler> Instance;

  /// The mediation account's application key: a setting, never logged.
  std::string App_ID;
  bool isRequested = false;        // a banner has been loaded once
  bool isRewardAvailable = false;  // the video now playing has sent its reward

  void Awake() override { Instance = this; }
  /// Subscribes to the service's events, then initialises it and checks the integration.
  void Start() override;
  void OnApplicationPause(bool paused) override;

  /// The interstitial request routine (the hub starts it after setting its slot to LOADING).
  kel::Routine RequestInterstitial();
  /// The rewarded request routine (likewise).
  kel::Routine RequestRewardedVideo();
  bool IsInterstitialLoaded() const;
  void ShowInterstitial();
  bool IsRewardedVideoAvailable() const;
  void ShowRewardedVideo();
  /// Shows the banner (loading it at `position` the first time) or hides it.
  void ShowBanner(bool isShow, kel::sdk::BannerPosition position);

 private:
  void Subscribe(kel::sdk::MediationEvents& events);
  void OnRewardedVideoClosed();
};

}  // namespace kelvora
