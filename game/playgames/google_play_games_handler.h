// GooglePlayGamesHandler: signs the player in on demand and remembers why — after a successful
// sign-in it opens the leaderboard, the achievements or restores the cloud copy of the record.
// The hub (the online flag, toasts, sign-in news) and the base scene's move to the next scene
// sit above it and are reached through their links (play_games_links.h); with no hub the run
// reads as offline.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "game/playgames/play_games_links.h"
#include "sdk/playgames/play_games_platform.h"

namespace kelvora {

enum class SignInType { LEADERBOARD = 0, ACHEIVMENTS = 1, CLOUD_DATA = 2, NONE = 3 };

class GooglePlayGamesHandler : public kel::Behaviour {
 public:
  static inline kel::Ref<GooglePlayGamesHandler> Instance;
  static constexpr const char* kSavedGameName = "GameName";

  bool isInitialized = false;
  SignInType signInType = SignInType::NONE;
  bool isSignIn = false;
  std::optional<kel::sdk::SavedGameMetadata> game;
  kel::sdk::PlayGamesPlatform* savedGameClient = nullptr;

  void Initialize(SignInType purpose) { SignIn(purpose); }
  void SignIn(SignInType purpose);
  void OnAuthenticated(bool success, const std::string& message);
  void ReportScore(const std::string& leaderboardId, std::int64_t score);
  void ReportProgress(const std::string& achievementId, double progress);
  void IncrementAchievement(const std::string& achievementId, int steps);
  void Logout();

  void OpenSavedGames(const std::string& fileName);
  void OnSavedGameOpened(kel::sdk::SavedGameRequestStatus status, kel::sdk::SavedGameMetadata savedGame);
  void OnSavedGameDataRead(kel::sdk::SavedGameRequestStatus status, const std::vector<std::uint8_t>& data);
  void OnSavedGameWritten(kel::sdk::SavedGameRequestStatus, kel::sdk::SavedGameMetadata) {}

  void Awake() override { Instance = this; }
  void OnDestroy() override;

 private:
  bool cloudStepStarted = false;  // the cloud step has been started in this run
  static bool Online() {
    PlayGamesHubLink* hub = PlayGamesHubLink::Instance.Get();
    return hub && hub->IsInternetAvailable();
  }
  void FinishCloudStep();
};

/// The hub's play-games wrappers; each does nothing when the handler is absent.
namespace playgames_hub {
void ShowLeaderboard();
void ShowAcheivments();
void UnlockAchievment(const std::string& id);
void PushScoreToLeaderboard(const std::string& id, std::int64_t score);
/// Signs out when signed in, else signs in with no purpose.
void GoogleSignIn();
void GoogleSignInOnStart();
}  // namespace playgames_hub

}  // namespace kelvora
