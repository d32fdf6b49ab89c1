// RunReport: what happened in this run, for `kelvora --report FILE` (tests, benchmarks, CI):
// every scene loaded with its frame and times, and the entries the game's services set
// ("online", "documents", "versionCheck", …), the toasts shown ("toasts": kind "in-game" or
// "native", message), the alerts opened with their answers ("alerts") and the events each
// analytics service received ("analyticsEvents"). Main thread only.
#pragma once

#include <nlohmann/json.hpp>

#include <chrono>
#include <filesystem>
#include <string>

namespace kelvora {

class RunReport {
 public:
  /// Starts recording scene loads of the running engine; `processStart` is the moment wall
  /// times are counted from.
  static void Begin(std::chrono::steady_clock::time_point processStart);
  /// Wall milliseconds since the process started (as given to Begin; 0 before it), for the
  /// report's own timings: nothing the game does depends on it.
  static double WallMs();
  /// Sets a top-level entry, replacing an earlier one of that key.
  static void Set(const std::string& key, nlohmann::json value);
  /// Sets `key` inside the object entry `section`.
  static void SetIn(const std::string& section, const std::string& key, nlohmann::json value);
  /// Appends `value` to the array entry `key` (made on first use).
  static void Append(const std::string& key, nlohmann::json value);
  /// Sets `field` of the last element of the array entry `key`; nothing when it has none.
  static void SetInLast(const std::string& key, const std::string& field, nlohmann::json value);
  static const nlohmann::json& Get();
  /// Writes the report as JSON; false, with a log line, when the file cannot be written.
  static bool Write(const std::filesystem::path& path);
  /// Starts the report afresh within the run (a page opened anew in a test, a tool's second
  /// pass); a new engine's report starts empty anyway.
  static void Clear();
};

}  // namespace kelvora
