// The local analytics services: journals, no network.
#include "sdk/analytics/analytics_services.h"

#include "engine/core/context.h"

#include <vector>

namespace kel::sdk {
namespace {

// Turns calls to several analytics services into journal records, with a type label on each
// parameter. Callers reach a service through its Get, and the logging methods hand the event
// straight to that service's own journal. ResetAnalyticsServices gives every service a new journal
// below one folder; an empty folder yields an empty path.
std::filesystem::path FileIn(const std::filesystem::path& folder, std::string_view name) {
  return folder.empty() ? std::filesystem::path() : folder / "analytics" / name;
}

}  // namespace

// Three services are replaced whole, which also drops keys, flags and the dependency status; the
// host service holds nothing but its journal. Each journal is assigned after its object, or the
// fresh object's pathless journal would take its place. References got from Journal() before this
// call dangle afterwards.
void ResetAnalyticsServices(const std::filesystem::path& folder) {
  FirebaseAnalytics::Get() = FirebaseAnalytics();
  FirebaseAnalytics::Get().journal_ = std::make_unique<EventJournal>("firebase", FileIn(folder, "firebase.jsonl"));
  HostAnalytics::Get().journal_ = std::make_unique<EventJournal>("host_analytics", FileIn(folder, "host_analytics.jsonl"));
  GameAnalytics::Get() = GameAnalytics();
  GameAnalytics::Get().journal_ = std::make_unique<EventJournal>("gameanalytics", FileIn(folder, "gameanalytics.jsonl"));
  AppsFlyer::Get() = AppsFlyer();
  AppsFlyer::Get().journal_ = std::make_unique<EventJournal>("appsflyer", FileIn(folder, "appsflyer.jsonl"));
}

std::string_view ToString(DependencyStatus status) {
  // The enum value is the index, so the names must keep the enumerators' order and a new
  // enumerator needs its name here.
  static constexpr std::string_view names[] = {"Available", "UnavailableDisabled", "UnavailableInvalid",
                                               "UnavailableMissing", "UnavailablePermission",
                                               "UnavailableUpdateRequired", "UnavailableUpdating", "UnavailableOther"};
  return names[static_cast<int>(status)];
}

FirebaseAnalytics& FirebaseAnalytics::Get() { return ContextState<FirebaseAnalytics>(); }

void FirebaseAnalytics::CheckAndFixDependenciesAsync(const std::function<void(DependencyStatus)>& continuation) {
  // The continuation runs before this call returns, so whatever it uses must be ready beforehand.
  // An empty function is skipped.
  if (continuation) continuation(dependencyStatus);
}

void FirebaseAnalytics::LogEvent(std::string_view name) { journal_->Record(name); }

void FirebaseAnalytics::LogEvent(std::string_view name, std::string_view parameterName, std::int64_t value) {
  const EventParam params[] = {{std::string(parameterName), "int", value}};
  journal_->Record(name, params);
}

HostAnalytics& HostAnalytics::Get() { return ContextState<HostAnalytics>(); }

void HostAnalytics::CustomEvent(std::string_view name) { journal_->Record(name); }

void HostAnalytics::CustomEvent(std::string_view name, const std::map<std::string, std::int64_t>& objects) {
  std::vector<EventParam> params;
  // A std::map iterates in key order, so parameters are recorded sorted by name, not in the order
  // they were added.
  for (const auto& [key, value] : objects) params.push_back({key, "object", value});
  journal_->Record(name, params);
}

GameAnalytics& GameAnalytics::Get() { return ContextState<GameAnalytics>(); }

void GameAnalytics::Initialize(std::string gameKey, std::string secretKey) {
  gameKey_ = std::move(gameKey);
  secretKey_ = std::move(secretKey);
  // The event methods do not look at this flag, so events are recorded before initialisation too.
  initialized_ = true;
}

void GameAnalytics::NewDesignEvent(std::string_view eventId) { journal_->Record(eventId); }

void GameAnalytics::NewDesignEvent(std::string_view eventId, float value) {
  // Widening to double is exact, so 0.1f is passed on as about 0.1000000015.
  const EventParam params[] = {{"value", "float", static_cast<double>(value)}};
  journal_->Record(eventId, params);
}

AppsFlyer& AppsFlyer::Get() { return ContextState<AppsFlyer>(); }

void AppsFlyer::InitSDK(std::string devKey, std::string appId, std::string callbackObjectName) {
  devKey_ = std::move(devKey);
  appId_ = std::move(appId);
  callbackObject_ = std::move(callbackObjectName);
}

void AppsFlyer::GetConversionData(std::string callbackObjectName) {
  // InitSDK sets the same field, so the later of the two calls decides the name.
  callbackObject_ = std::move(callbackObjectName);
  conversionData_ = true;
}

void AppsFlyer::SendEvent(std::string_view name, const std::map<std::string, std::string>& values) {
  std::vector<EventParam> params;
  // Values stay text: "5" is recorded as a string, not as a number.
  for (const auto& [key, value] : values) params.push_back({key, "string", value});
  journal_->Record(name, params);
}

}  // namespace kel::sdk
