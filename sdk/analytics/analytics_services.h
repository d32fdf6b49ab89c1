// Firebase Analytics, the engine vendor's analytics, GameAnalytics and AppsFlyer on the desktop.
// Each writes every event it receives, with its parameters and their types, as one JSON line to
// its own file in "<persistent data folder>/analytics/": firebase.jsonl, host_analytics.jsonl,
// gameanalytics.jsonl, appsflyer.jsonl. Account keys are taken but never written or logged.
#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>

#include "engine/serial/event_journal.h"

namespace kel::sdk {

/// Points every analytics service at `folder` (its "analytics" subfolder holds the files);
/// an empty folder keeps the events in memory (counted only). Counts start again at 0.
void ResetAnalyticsServices(const std::filesystem::path& persistentDataFolder);

enum class DependencyStatus { Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing,
                              UnavailablePermission, UnavailableUpdateRequired, UnavailableUpdating, UnavailableOther };
std::string_view ToString(DependencyStatus status);

class FirebaseAnalytics {
 public:
  static FirebaseAnalytics& Get();
  /// The dependency check's answer (settings, tests); delivered at once to the continuation.
  DependencyStatus dependencyStatus = DependencyStatus::Available;
  void CheckAndFixDependenciesAsync(const std::function<void(DependencyStatus)>& continuation);
  void LogEvent(std::string_view name);
  void LogEvent(std::string_view name, std::string_view parameterName, std::int64_t value);
  EventJournal& Journal() { return *journal_; }

 private:
  friend void ResetAnalyticsServices(const std::filesystem::path&);
  std::unique_ptr<EventJournal> journal_ = std::make_unique<EventJournal>("firebase", std::filesystem::path());
};

/// The engine vendor's analytics service: custom events with an optional map of boxed values.
class HostAnalytics {
 public:
  static HostAnalytics& Get();
  void CustomEvent(std::string_view name);
  void CustomEvent(std::string_view name, const std::map<std::string, std::int64_t>& objects);
  EventJournal& Journal() { return *journal_; }

 private:
  friend void ResetAnalyticsServices(const std::filesystem::path&);
  std::unique_ptr<EventJournal> journal_ = std::make_unique<EventJournal>("host_analytics", std::filesystem::path());
};

class GameAnalytics {
 public:
  static GameAnalytics& Get();
  /// Keys are kept for the session only; the journal records that initialisation happened.
  void Initialize(std::string gameKey, std::string secretKey);
  bool IsInitialized() const { return initialized_; }
  void NewDesignEvent(std::string_view eventId);
  void NewDesignEvent(std::string_view eventId, float value);
  EventJournal& Journal() { return *journal_; }

 private:
  friend void ResetAnalyticsServices(const std::filesystem::path&);
  std::unique_ptr<EventJournal> journal_ = std::make_unique<EventJournal>("gameanalytics", std::filesystem::path());
  std::string gameKey_, secretKey_;
  bool initialized_ = false;
};

class AppsFlyer {
 public:
  static AppsFlyer& Get();
  /// The account key is kept for the session only, never written.
  void InitSDK(std::string devKey, std::string appId, std::string callbackObjectName);
  void GetConversionData(std::string callbackObjectName);
  void SendEvent(std::string_view name, const std::map<std::string, std::string>& values);
  const std::string& AppId() const { return appId_; }
  const std::string& CallbackObject() const { return callbackObject_; }
  bool ConversionDataRegistered() const { return conversionData_; }
  EventJournal& Journal() { return *journal_; }

 private:
  friend void ResetAnalyticsServices(const std::filesystem::path&);
  std::unique_ptr<EventJournal> journal_ = std::make_unique<EventJournal>("appsflyer", std::filesystem::path());
  std::string devKey_, appId_, callbackObject_;
  bool conversionData_ = false;
};

}  // namespace kel::sdk
