// The local stand-ins of the outside services, as the game's executable installs them: the
// native plug-in, the ad network, play-games, analytics, the social network, the store and the
// browser, each keeping its files in the player's folder and showing its screens over the game
// (in every mode: headless, the autoplay and tests press them). Tests install the same set, so
// a start-up in a test meets what a player meets.
#pragma once

#include <filesystem>

#include <nlohmann/json.hpp>

namespace kel {
class Engine;
}

namespace kelvora {

struct LocalServicesOptions {
  /// The player's folder, where the stand-ins keep their files.
  std::filesystem::path dataDir;
  /// No window: interstitials close themselves unless the settings say otherwise, and web
  /// addresses are not handed to the desktop's browser.
  bool headless = true;
  /// Answer every native alert with its negative button after a second (headless runs, where
  /// nobody can press a button).
  bool answerAlerts = false;
};

/// Installs the stand-ins into `engine`, configured from the settings (Mediation.*,
/// NativePlugin.*, PlayGames.*, Social.*). Call once per engine, before the first scene loads.
void InstallLocalServices(kel::Engine& engine, const LocalServicesOptions& options);

/// The store pages and browser addresses the game opened this run, for the run report.
nlohmann::json StoreVisits();
nlohmann::json BrowserVisits(const kel::Engine& engine);

}  // namespace kelvora
