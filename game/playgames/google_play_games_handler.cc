// Sign-in with a purpose, reports, and the cloud step: open "GameName", read, merge, finish.
#include "game/playgames/google_play_games_handler.h"

#include "engine/core/log.h"
#include "game/record/game_data_handler.h"

namespace kelvora {

using kel::sdk::PlayGamesPlatform;
using kel::sdk::SavedGameRequestStatus;

// Signs the player in to Play Games, opens what the sign-in was for and brings in the cloud copy
// of the record. SignIn keeps the purpose in signInType and OnAuthenticated acts on it when the
// answer comes. The cloud step is a chain of callbacks: open the save, read it, merge it through
// GameDataHandler, commit if the merge returns text, then FinishCloudStep. Each callback holds a
// Ref and does nothing once the handler is gone. Instance is cleared only by the handler it points
// to, so destroying another one leaves it set.
void GooglePlayGamesHandler::OnDestroy() {
  if (Instance.Get() == this) Instance.Reset();
}

// The purpose is stored only when online, and a second call before the answer replaces it.
// Offline, a toast appears only for a sign-in with a purpose, so the start-up attempt stays quiet.
void GooglePlayGamesHandler::SignIn(SignInType purpose) {
  if (Online()) {
    signInType = purpose;
    auto& platform = PlayGamesPlatform::Get();
    platform.InitializeInstance();
    platform.DebugLogEnabled(true);
    platform.Activate();
    platform.Authenticate([self = kel::Ref<GooglePlayGamesHandler>(this)](bool success, std::string message) {
      if (auto* handler = self.Get()) handler->OnAuthenticated(success, message);
    });
  } else if (PlayGamesHubLink* hub = PlayGamesHubLink::Instance.Get(); purpose != SignInType::NONE && hub) {
    hub->ShowToast("Internet Not Available");
  }
}

void GooglePlayGamesHandler::OnAuthenticated(bool success, const std::string& message) {
  isSignIn = success;
  if (PlayGamesHubLink* hub = PlayGamesHubLink::Instance.Get()) hub->OnSignIn(success);
  kel::Log::Error(std::string("Authentication::::") + (success ? "True" : "False") + message);
  // A failure leaves cloudStepStarted as it was, so a later success can still start the cloud
  // step.
  if (!success) return;
  auto& platform = PlayGamesPlatform::Get();
  switch (signInType) {
    case SignInType::LEADERBOARD: platform.ShowLeaderboardUI(); break;
    case SignInType::ACHEIVMENTS: platform.ShowAchievementsUI(); break;
    case SignInType::CLOUD_DATA:
      // Set before the check below the switch, which would otherwise open the save a second time.
      cloudStepStarted = true;
      OpenSavedGames(kSavedGameName);
      kel::Log::Error("Login Success");
      break;
    case SignInType::NONE: break;
  }
  // The run's first successful sign-in restores the cloud copy, whatever it was for: a player
  // whose start-up sign-in failed still gets the record back when signing in later.
  if (!cloudStepStarted) {
    // If the first success is for LEADERBOARD, the board is shown and the save opened; a second
    // such sign-in only shows the board.
    cloudStepStarted = true;
    OpenSavedGames(kSavedGameName);
  }
}

// A score reported offline is dropped, not queued, and no callback is passed to learn the outcome.
void GooglePlayGamesHandler::ReportScore(const std::string& leaderboardId, std::int64_t score) {
  if (Online()) PlayGamesPlatform::Get().ReportScore(score, leaderboardId, nullptr);
}

void GooglePlayGamesHandler::ReportProgress(const std::string& achievementId, double progress) {
  if (Online()) PlayGamesPlatform::Get().ReportProgress(achievementId, progress, nullptr);
}

void GooglePlayGamesHandler::IncrementAchievement(const std::string& achievementId, int steps) {
  if (Online()) PlayGamesPlatform::Get().IncrementAchievement(achievementId, steps, nullptr);
}

// Works offline too, unlike the reports. cloudStepStarted stays set, so signing in again reopens
// the save only for CLOUD_DATA.
void GooglePlayGamesHandler::Logout() {
  PlayGamesPlatform::Get().SignOut();
  isSignIn = false;
  if (PlayGamesHubLink* hub = PlayGamesHubLink::Instance.Get()) hub->OnSignOut(false);
}

void GooglePlayGamesHandler::OpenSavedGames(const std::string& fileName) {
  PlayGamesPlatform::Get().OpenWithAutomaticConflictResolution(
      fileName, kel::sdk::DataSource::ReadCacheOrNetwork, kel::sdk::ConflictResolutionStrategy::UseMostRecentlySaved,
      [self = kel::Ref<GooglePlayGamesHandler>(this)](SavedGameRequestStatus status, kel::sdk::SavedGameMetadata meta) {
        if (auto* handler = self.Get()) handler->OnSavedGameOpened(status, std::move(meta));
      });
}

void GooglePlayGamesHandler::OnSavedGameOpened(SavedGameRequestStatus status, kel::sdk::SavedGameMetadata savedGame) {
  if (status != SavedGameRequestStatus::Success) {
    // The step is finished on failure as well, since the move to the next scene hangs on it.
    FinishCloudStep();
    return;
  }
  // Metadata and client are kept in members because the read callback needs both to commit.
  game = savedGame;
  savedGameClient = &PlayGamesPlatform::Get();
  savedGameClient->ReadBinaryData(savedGame, [self = kel::Ref<GooglePlayGamesHandler>(this)](
                                                 SavedGameRequestStatus readStatus, std::vector<std::uint8_t> data) {
    if (auto* handler = self.Get()) handler->OnSavedGameDataRead(readStatus, data);
  });
}

// A failed read or an absent record handler skips the merge but still reaches FinishCloudStep.
void GooglePlayGamesHandler::OnSavedGameDataRead(SavedGameRequestStatus status, const std::vector<std::uint8_t>& data) {
  auto* records = GameDataHandler::Instance.Get();
  if (status == SavedGameRequestStatus::Success && records) {
    auto commit = records->MergeCloudData(DecodeAscii(data));
    // An empty result from the merge means there is nothing to upload.
    if (commit && savedGameClient && game) {
      savedGameClient->CommitUpdate(*game, {}, EncodeAscii(*commit),
                                    [self = kel::Ref<GooglePlayGamesHandler>(this)](SavedGameRequestStatus s,
                                                                                    kel::sdk::SavedGameMetadata m) {
                                      if (auto* handler = self.Get()) handler->OnSavedGameWritten(s, std::move(m));
                                    });
    }
  }
  // Does not wait for the commit, whose result OnSavedGameWritten ignores.
  FinishCloudStep();
}

void GooglePlayGamesHandler::FinishCloudStep() {
  isInitialized = true;
  // With no scene link registered, only the flag above changes.
  if (GameSceneLink* scenes = GameSceneLink::Instance.Get()) scenes->LoadGameScene();
}

namespace playgames_hub {
namespace {
GooglePlayGamesHandler* Handler() { return GooglePlayGamesHandler::Instance.Get(); }
}  // namespace

void ShowLeaderboard() {
  if (auto* h = Handler()) h->SignIn(SignInType::LEADERBOARD);
}
void ShowAcheivments() {
  if (auto* h = Handler()) h->SignIn(SignInType::ACHEIVMENTS);
}
void UnlockAchievment(const std::string& id) {
  if (auto* h = Handler()) h->ReportProgress(id, 100.0);
}
void PushScoreToLeaderboard(const std::string& id, std::int64_t score) {
  if (auto* h = Handler()) h->ReportScore(id, score);
}
// Signing in with NONE opens no screen, though the first success of the run still starts the cloud
// step.
void GoogleSignIn() {
  auto* h = Handler();
  if (!h) return;
  if (h->isSignIn) h->Logout();
  else h->SignIn(SignInType::NONE);
}
void GoogleSignInOnStart() {
  if (auto* h = Handler()) h->SignIn(SignInType::NONE);
}
}  // namespace playgames_hub

}  // namespace kelvora
