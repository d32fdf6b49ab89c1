// Settings: the values the game's scenes are set up with (server addresses, `NextScene`,
// `isPotraitGame`, account keys), from the packaged assets/settings.json, overridden by the
// user's file and the command line. Keys are dotted paths ("PluginManager.NextScene").
// Values are never logged: some are account keys.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace kelvora {

/// Where kelvora-server answers unless told otherwise, and so the default of every address.
inline constexpr int kDefaultServerPort = 8470;
inline constexpr const char* kDefaultServer = "http://127.0.0.1:8470";

class Settings {
 public:
  /// Replaces the settings by `files` merged in order (each a JSON object; a later file's
  /// values win, member by member), then `overrides` ("Key.Path=value", the value read as
  /// JSON when it is one, else as text). A missing file is skipped; a file that is not UTF-8,
  /// nests deeper than 64 levels or is not a JSON object is logged and skipped, as is an
  /// override that is not UTF-8. False when some file or override was refused.
  static bool Load(const std::vector<std::filesystem::path>& files, const std::vector<std::string>& overrides = {});
  /// Replaces the settings by one JSON object's text (tests, tools). False when it is not one.
  static bool LoadText(std::string_view json);

  /// The value at `key`, or `fallback` when it is absent or of another type.
  static std::string GetString(std::string_view key, std::string_view fallback);
  static bool GetBool(std::string_view key, bool fallback);
  static double GetNumber(std::string_view key, double fallback);
  /// The number at `key` when it lies within [low, high]; else (another type, out of range)
  /// `fallback`, with a log line naming the key. Absent: `fallback`, silently.
  static double GetNumberInRange(std::string_view key, double fallback, double low, double high);
  /// The strings of the array at `key` (other items skipped); empty when absent.
  static std::vector<std::string> GetStrings(std::string_view key);
  /// The JSON text of the value at `key`; empty when absent.
  static std::string GetJson(std::string_view key);

  /// The user's settings file: $XDG_CONFIG_HOME/kelvora/settings.json (or ~/.config/…).
  static std::filesystem::path UserFile();
};

}  // namespace kelvora
