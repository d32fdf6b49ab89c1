// RunReport: what happened in this run, for `kelvora --report FILE` (tests, benchmarks, CI):
// every scene loaded with its frame and times, and the entries the game's services set
// ("online", "documents", "versionCheck", …). Main thread only.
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
  /// Sets a top-level entry, replacing an earlier one of that key.
  static void Set(const std::string& key, nlohmann::json value);
  /// Sets `key` inside the object entry `section`.
  static void SetIn(const std::string& section, const std::string& key, nlohmann::json value);
  static const nlohmann::json& Get();
  /// Writes the report as JSON; false, with a log line, when the file cannot be written.
  static bool Write(const std::filesystem::path& path);
  static void Clear();
};

}  // namespace kelvora
