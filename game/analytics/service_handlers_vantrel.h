// One small component per analytics service: it starts its SDK and formats the game's events
// the way that service takes them. Each registers itself in `Instance` when created.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/core/component.h"
#include "engine/core/event.h"
#include "engine/ui/resources.h"

namespace kelvora {

/// A service component that keeps itself in its type's static slot while it lives.
template <class T>
class ServiceComponent : public kel::Behaviour {
 public:
  static inline kel::Ref<T> Instance;
  void Awake() override { Instance = static_cast<T*>(this); }
  void OnDestroy() override {
    if (Instance.Get() == this) Instance.Reset();
  }
};

class FirebaseAnalyticsHandler_Vantrel : public ServiceComponent<FirebaseAnalyticsHandler_Vantrel> {
 public:
  /// Asks the SDK to check its dependencies; logs when they are not available.
  void Start() override;
  void LogEvent(const std::string& name);
  /// The event with one integer parameter "level_no".
  void LogEvent(const std::string& name, std::int32_t level);
};

class FacebookHandler_Vantrel : public ServiceComponent<FacebookHandler_Vantrel> {
 public:
  bool isInitialized = false;
  std::string userName;
  bool signIn = false;
  /// Initialises the social SDK with locale "en_US", or only activates app events when it is
  /// already initialised.
  void Initialize();
  /// App event with value to sum 1.0; skipped while the social SDK is not initialised.
  void LogEvent(const std::string& name);
  void LogEvent(const std::string& name, std::int32_t level);
  /// Logs in to the social network; the answer comes back through the events below (a
  /// success raises onAuthenticated, then onLoadName and onLoadPicture).
  void Login();
  void SignOut();
  /// The social network's answers to a login.
  kel::Event<> onAuthenticated, onAuthenticationFailed, onShare;
  kel::Event<const std::string&> onLoadName;
  kel::Event<const std::shared_ptr<kel::Texture>&> onLoadPicture;
  /// The friends who play and the player's received app requests, as the network's JSON
  /// answers; the empty text when not signed in or nothing is there.
  std::string FetchFriends() const;
  std::string FetchAppRequests() const;
};

class HostAnalyticsHandler_Vantrel : public ServiceComponent<HostAnalyticsHandler_Vantrel> {
 public:
  void TrackEvent(const std::string& name);
  void TrackEvent(const std::string& name, std::int32_t level);
};

class GameAnalytics_Handler_Vantrel : public ServiceComponent<GameAnalytics_Handler_Vantrel> {
 public:
  /// The game and secret keys of this platform: settings, never logged.
  std::string gameKey, secretKey;
  void Start() override;
  void TrackCustomEvent(const std::string& name);
  /// Design event with the level as its float value.
  void TrackCustomEvent(const std::string& name, std::int32_t level);
};

class AppFlyerHandler : public ServiceComponent<AppFlyerHandler> {
 public:
  /// The attribution account key: a setting, never logged.
  std::string AppFlyersID;
  void Start() override;
  /// In-app event with the value map {name: "Vantrel"}.
  void LogEvent(const std::string& name);
  void trackEvent(const std::string& name, const std::map<std::string, std::string>& values);
};

/// Push-notification service settings; the component does nothing when it starts or each frame.
class OneSignalHandler_Vantrel : public kel::Behaviour {
 public:
  std::string OneSignalID;  // a setting, never logged
  bool requiresUserPrivacyConsent = false;
};

}  // namespace kelvora
