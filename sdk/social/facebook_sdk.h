// The social network's SDK on the desktop: initialisation from its own settings, app activation
// and app events. Every app event is one JSON line in "<persistent data folder>/social/facebook.jsonl";
// the value to sum is the first parameter, named "_valueToSum".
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

class FacebookSdk {
 public:
  static FacebookSdk& Get();
  /// A fresh, uninitialised SDK writing under `persistentDataFolder` (empty: memory only).
  void Reset(const std::filesystem::path& persistentDataFolder);

  /// Initialises from the SDK's own settings; `onInitComplete` runs once it is done.
  void Init(std::string locale, const std::function<void()>& onInitComplete);
  bool IsInitialized() const { return initialized_; }
  void ActivateApp() { ++activations; }
  const std::string& Locale() const { return locale_; }

  /// An app event; refused (not written) while the SDK is not initialised.
  void LogAppEvent(std::string_view name, float valueToSum, const std::map<std::string, std::int64_t>& parameters);
  EventJournal& Journal() { return *journal_; }
  int activations = 0;

 private:
  std::unique_ptr<EventJournal> journal_ = std::make_unique<EventJournal>("facebook", std::filesystem::path());
  std::string locale_;
  bool initialized_ = false;
};

}  // namespace kel::sdk
