// The play-games service on the desktop. It keeps the game's leaderboard scores and achievement
// progress in "playgames.json" in the persistent data folder, and its saved games as files in a
// "cloud" folder of their own. Sign-in answers with the result the settings choose. Every
// answer is delivered on the main thread at the start of a later frame, as the real client does;
// tests may hold the answers back and release them.
#pragma once

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace kel::sdk {

struct PlayGamesSettings {
  bool authenticateSucceeds = true;
  std::string authenticateMessage;  // the message passed with the answer
  /// Where "playgames.json" lives; empty: memory only.
  std::filesystem::path dataFolder;
  /// The saved games ("<name>.sav", conflicting copies "<name>.sav.<device>"); empty: none.
  std::filesystem::path cloudFolder;
};

enum class SavedGameRequestStatus { Success, TimeoutError, InternalError, AuthenticationError, BadInputError };
enum class DataSource { ReadCacheOrNetwork, ReadNetworkOnly };
enum class ConflictResolutionStrategy { UseLongestPlaytime, UseOriginal, UseUnmerged, UseMostRecentlySaved };

struct SavedGameMetadata {
  std::string filename;
  std::filesystem::path file;  // the copy that was opened
  bool isOpen = false;
};
/// A metadata change: only the empty change is used.
struct SavedGameMetadataUpdate {};

/// What the service shows over the game.
enum class PlayGamesScreen { None, Leaderboard, Achievements };

class PlayGamesPlatform {
 public:
  static PlayGamesPlatform& Get();
  /// A fresh service with these settings (start-up, tests); pending answers are dropped.
  void Reset(PlayGamesSettings settings);

  // Platform set-up.
  void InitializeInstance();
  void DebugLogEnabled(bool enabled) { debugLog = enabled; }
  void Activate() { activated = true; }

  using AuthenticateCallback = std::function<void(bool success, std::string message)>;
  void Authenticate(AuthenticateCallback callback);
  void SignOut();
  bool IsAuthenticated() const { return authenticated_; }

  void ShowLeaderboardUI();
  void ShowAchievementsUI();
  void ReportScore(std::int64_t score, const std::string& leaderboardId, std::function<void(bool)> callback);
  void ReportProgress(const std::string& achievementId, double percent, std::function<void(bool)> callback);
  void IncrementAchievement(const std::string& achievementId, int steps, std::function<void(bool)> callback);

  using OpenCallback = std::function<void(SavedGameRequestStatus, SavedGameMetadata)>;
  void OpenWithAutomaticConflictResolution(const std::string& filename, DataSource source,
                                           ConflictResolutionStrategy strategy, OpenCallback callback);
  void ReadBinaryData(const SavedGameMetadata& game,
                      std::function<void(SavedGameRequestStatus, std::vector<std::uint8_t>)> callback);
  void CommitUpdate(const SavedGameMetadata& game, SavedGameMetadataUpdate update, std::vector<std::uint8_t> data,
                    std::function<void(SavedGameRequestStatus, SavedGameMetadata)> callback);

  /// Delivers the answers that are due; the engine calls this once a frame.
  void Pump();
  /// While true, answers wait until released (tests).
  bool holdAnswers = false;

  // What the service holds and shows; readable by tests and the window.
  PlayGamesScreen screen = PlayGamesScreen::None;
  std::map<std::string, std::int64_t> bestScores;
  std::map<std::string, double> achievementPercent;
  std::map<std::string, int> achievementSteps;
  bool initialized = false, debugLog = false, activated = false;
  int authenticateRequests = 0;

 private:
  void Queue(std::function<void()> answer);
  void SaveProgress() const;
  PlayGamesSettings settings_;
  bool authenticated_ = false;
  std::deque<std::function<void()>> answers_;
};

}  // namespace kel::sdk
