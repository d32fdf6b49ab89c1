// The per-service formatting of the game's analytics events.
#include "game/analytics/service_handlers_vantrel.h"

#include "engine/app/application.h"
#include "engine/core/log.h"
#include "sdk/analytics/analytics_services.h"
#include "sdk/social/facebook_sdk.h"

namespace kelvora {

using kel::sdk::AppsFlyer;
using kel::sdk::FacebookSdk;
using kel::sdk::FirebaseAnalytics;
using kel::sdk::GameAnalytics;
using kel::sdk::HostAnalytics;

// Starts the analytics and social SDKs and shapes each game event to fit the service that receives
// it. Most calls pass straight to the SDK's shared object, so these components hold little beyond
// keys and login state. The social component is the exception: it has to be initialised by a
// separate call, drops events until its SDK is ready, and answers a login by raising events.
void FirebaseAnalyticsHandler_Vantrel::Start() {
  FirebaseAnalytics::Get().CheckAndFixDependenciesAsync([](kel::sdk::DependencyStatus status) {
    // The check answers later through this callback. It captures nothing, so it does not depend on
    // the component still being there.
    if (status != kel::sdk::DependencyStatus::Available)
      kel::Log::Error("Could not resolve all Firebase dependencies: " + std::string(kel::sdk::ToString(status)));
  });
}

void FirebaseAnalyticsHandler_Vantrel::LogEvent(const std::string& name) { FirebaseAnalytics::Get().LogEvent(name); }

void FirebaseAnalyticsHandler_Vantrel::LogEvent(const std::string& name, std::int32_t level) {
  FirebaseAnalytics::Get().LogEvent(name, "level_no", level);
}

// App activation has to follow initialisation, so on a first start it runs in the completion
// callback. isInitialized is set without waiting for that callback; it says that the start was
// requested, not that the SDK is ready.
void FacebookHandler_Vantrel::Initialize() {
  auto& sdk = FacebookSdk::Get();
  if (sdk.IsInitialized()) sdk.ActivateApp();
  else sdk.Init("en_US", [] { FacebookSdk::Get().ActivateApp(); });
  isInitialized = true;
}

void FacebookHandler_Vantrel::LogEvent(const std::string& name) {
  // Asks the SDK itself and not the isInitialized field, which turns true earlier.
  if (FacebookSdk::Get().IsInitialized()) FacebookSdk::Get().LogAppEvent(name, 1.0f, {});
}

void FacebookHandler_Vantrel::LogEvent(const std::string& name, std::int32_t level) {
  // The event name doubles as the parameter name: level 7 of LC_page carries {LC_page: 7}.
  if (FacebookSdk::Get().IsInitialized()) FacebookSdk::Get().LogAppEvent(name, 1.0f, {{name, level}});
}

void FacebookHandler_Vantrel::Login() {
  kel::sdk::SocialLogin answer = FacebookSdk::Get().LogIn();
  // signIn is updated before any event is raised, so listeners can rely on it in both outcomes.
  // After a refusal userName keeps its earlier value.
  signIn = answer.success;
  if (!answer.success) {
    kel::Log::Error("SOCIAL: login refused");
    onAuthenticationFailed.Invoke();
    return;
  }
  userName = answer.userName;
  // The picture bytes are moved out of the local answer, which must not be read for them
  // afterwards. They have to fill a square of kPictureSide.
  auto picture = std::make_shared<kel::Texture>(FacebookSdk::kPictureSide, FacebookSdk::kPictureSide,
                                                std::move(answer.picture), "ProfilePicture");
  // Listeners of the name and picture can count on onAuthenticated having been raised first.
  onAuthenticated.Invoke();
  onLoadName.Invoke(userName);
  onLoadPicture.Invoke(picture);
}

void FacebookHandler_Vantrel::SignOut() {
  FacebookSdk::Get().LogOut();
  signIn = false;
  userName.clear();
}

std::string FacebookHandler_Vantrel::FetchFriends() const { return FacebookSdk::Get().FriendsAnswer(); }
std::string FacebookHandler_Vantrel::FetchAppRequests() const { return FacebookSdk::Get().AppRequestsAnswer(); }

void HostAnalyticsHandler_Vantrel::TrackEvent(const std::string& name) { HostAnalytics::Get().CustomEvent(name); }

void HostAnalyticsHandler_Vantrel::TrackEvent(const std::string& name, std::int32_t level) {
  HostAnalytics::Get().CustomEvent(name, {{name, level}});
}

// Both keys are read here, so they must be set before the component starts.
void GameAnalytics_Handler_Vantrel::Start() { GameAnalytics::Get().Initialize(gameKey, secretKey); }

void GameAnalytics_Handler_Vantrel::TrackCustomEvent(const std::string& name) {
  GameAnalytics::Get().NewDesignEvent(name);
}

void GameAnalytics_Handler_Vantrel::TrackCustomEvent(const std::string& name, std::int32_t level) {
  // The service takes a float, which holds whole levels exactly up to 16,777,216.
  GameAnalytics::Get().NewDesignEvent(name, static_cast<float>(level));
}

void AppFlyerHandler::Start() {
  // Initialisation comes before the request for conversion data, and both calls name the same
  // callback receiver.
  AppsFlyer::Get().InitSDK(AppFlyersID, kel::Application::Identifier(), "AppsFlyerTrackerCallbacks");
  AppsFlyer::Get().GetConversionData("AppsFlyerTrackerCallbacks");
}

void AppFlyerHandler::LogEvent(const std::string& name) { AppsFlyer::Get().SendEvent(name, {{name, "Vantrel"}}); }

void AppFlyerHandler::trackEvent(const std::string& name, const std::map<std::string, std::string>& values) {
  AppsFlyer::Get().SendEvent(name, values);
}

}  // namespace kelvora
