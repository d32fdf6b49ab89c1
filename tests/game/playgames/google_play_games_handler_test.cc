// Play-games sign-in with a purpose, the hub wrappers, and the cloud step through the local service.
#include "game/playgames/google_play_games_handler.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "game/playgames/gpgs_ids.h"
#include "game/record/game_data_handler.h"
#include "game/record/record_file.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace kelvora {
namespace {

using kel::sdk::PlayGamesPlatform;
using kel::sdk::PlayGamesScreen;

struct Recorded {
  bool online = true;
  std::vector<std::string> toasts, hubEvents;
  int scenesLoaded = 0;
};

// The hub and the base scene as the handler reaches them, recording what they are told.
class RecordingHub : public PlayGamesHubLink {
 public:
  // Set after AddComponent returns. Awake may already have run by then, so it must not read this
  // pointer.
  Recorded* seen = nullptr;
  void Awake() override { Instance = this; }
  bool IsInternetAvailable() const override { return seen->online; }
  void ShowToast(const std::string& t) override { seen->toasts.push_back(t); }
  void OnSignIn(bool v) override { seen->hubEvents.push_back(v ? "OnSignIn true" : "OnSignIn false"); }
  void OnSignOut(bool v) override { seen->hubEvents.push_back(v ? "OnSignOut true" : "OnSignOut false"); }
};

class RecordingScenes : public GameSceneLink {
 public:
  Recorded* seen = nullptr;
  void Awake() override { Instance = this; }
  // Counts the request without changing scene, so the handler and its hub stay alive for the
  // checks that follow.
  void LoadGameScene() override { ++seen->scenesLoaded; }
};

class PlayGamesTest : public kel::test::EngineTest {
 protected:
  PlayGamesTest() {
    kel::Application::Configure({.identifier = "com.vantrel.kelvora", .productName = "Kelvora",
                                 .persistentDataPath = data.Path()});
    // The temporary folder does not contain this subfolder yet; the service and WriteCloud both
    // need it to exist.
    std::filesystem::create_directories(cloud);
    ResetService(true);
    LoadScene("SampleScene", [this] {
      auto* hub = kel::GameObject::Create("PluginManager");
      // The two links and the record handler are added before the play-games handler, so they are
      // in place when it starts.
      hub->AddComponent<RecordingHub>()->seen = &seen;
      hub->AddComponent<RecordingScenes>()->seen = &seen;
      hub->AddComponent<GameDataHandler>();
      hub->AddComponent<GooglePlayGamesHandler>();
    });
    Frames(1);
  }

  // Puts the service back to a known state but keeps its folders, so whatever it stored there is
  // read again. The failure message starts with a space because the log line appends it straight
  // after False.
  void ResetService(bool succeeds) {
    PlayGamesPlatform::Get().Reset({.authenticateSucceeds = succeeds, .authenticateMessage = succeeds ? "" : " cancelled",
                                    .dataFolder = data.Path(), .cloudFolder = cloud});
  }
  GooglePlayGamesHandler& Handler() { return *GooglePlayGamesHandler::Instance; }
  void WriteCloud(const std::string& name, const std::string& text) {
    // Binary mode keeps the bytes exactly as given, and the temporary stream is closed at the end
    // of the statement, so the file is complete on return.
    std::ofstream(cloud / name, std::ios::binary) << text;
  }

  // The order of these members matters: cloud is built from cloudRoot, and the references below
  // bind to parts of seen.
  kel::test::TempDir data, cloudRoot;
  std::filesystem::path cloud = cloudRoot / "cloud";
  Recorded seen;
  bool& online = seen.online;
  std::vector<std::string>& toasts = seen.toasts;
  std::vector<std::string>& hubEvents = seen.hubEvents;
  int& scenesLoaded = seen.scenesLoaded;
};

TEST_F(PlayGamesTest, TheLatestPurposeWins) {
  // Holding the answers leaves both sign-in requests open, so the second purpose replaces the
  // first before either answer is handled.
  PlayGamesPlatform::Get().holdAnswers = true;
  playgames_hub::ShowAcheivments();
  playgames_hub::ShowLeaderboard();
  Frames(2);
  EXPECT_EQ(PlayGamesPlatform::Get().screen, PlayGamesScreen::None);
  PlayGamesPlatform::Get().holdAnswers = false;
  Frames(1);
  // Both answers are read with the purpose current when they arrive.
  EXPECT_EQ(PlayGamesPlatform::Get().screen, PlayGamesScreen::Leaderboard);
  EXPECT_TRUE(Handler().isSignIn);
  // The screen shows only the last result; the count proves that both requests were answered.
  EXPECT_EQ(log.Count("Authentication::::True"), 2);
}

// Three calls offline, one toast: the leaderboard has a purpose the player is waiting for, while
// the start-up sign-in and the achievement stay silent. None reaches the service, and the purpose
// falls back to NONE so that it cannot leak into a later sign-in.
TEST_F(PlayGamesTest, OfflineSignInToastsOnlyWithAPurpose) {
  online = false;
  playgames_hub::ShowLeaderboard();
  playgames_hub::GoogleSignInOnStart();
  playgames_hub::UnlockAchievment(GPGSIds::achievement_radiator);
  Frames(2);
  EXPECT_EQ(toasts, std::vector<std::string>{"Internet Not Available"});
  EXPECT_EQ(PlayGamesPlatform::Get().authenticateRequests, 0);
  EXPECT_EQ(Handler().signInType, SignInType::NONE);
  EXPECT_TRUE(PlayGamesPlatform::Get().achievementPercent.empty());
}

// The same call signs in when signed out and signs out when signed in. It has no screen as its
// purpose, so none opens.
TEST_F(PlayGamesTest, GoogleSignInToggles) {
  playgames_hub::GoogleSignIn();
  Frames(1);
  EXPECT_TRUE(Handler().isSignIn);
  EXPECT_EQ(PlayGamesPlatform::Get().screen, PlayGamesScreen::None);
  playgames_hub::GoogleSignIn();
  Frames(1);
  EXPECT_FALSE(Handler().isSignIn);
  EXPECT_FALSE(PlayGamesPlatform::Get().IsAuthenticated());
  EXPECT_EQ(hubEvents, (std::vector<std::string>{"OnSignIn true", "OnSignOut false"}));
}

TEST_F(PlayGamesTest, FailedSignInOpensNothing) {
  // Replaces the succeeding service set up by the constructor; the handler itself is unchanged.
  ResetService(false);
  playgames_hub::ShowLeaderboard();
  Frames(1);
  EXPECT_FALSE(Handler().isSignIn);
  EXPECT_EQ(PlayGamesPlatform::Get().screen, PlayGamesScreen::None);
  EXPECT_TRUE(log.Contains("Authentication::::False cancelled"));
}

TEST_F(PlayGamesTest, ReportsReachTheLocalServiceFile) {
  playgames_hub::GoogleSignIn();
  Frames(1);
  playgames_hub::UnlockAchievment(GPGSIds::achievement_radiator);
  playgames_hub::PushScoreToLeaderboard(GPGSIds::leaderboard_best_score, 420);
  // The lower score is sent last on purpose: 420 must remain, so the service keeps the best score
  // and not the latest.
  playgames_hub::PushScoreToLeaderboard(GPGSIds::leaderboard_best_score, 300);
  EXPECT_EQ(PlayGamesPlatform::Get().achievementPercent.at(GPGSIds::achievement_radiator), 100.0);
  ResetService(true);  // the service reads back what it kept
  EXPECT_EQ(PlayGamesPlatform::Get().bestScores.at(GPGSIds::leaderboard_best_score), 420);
}

TEST_F(PlayGamesTest, CloudCopyRestoresADeviceWithoutARecordFile) {
  // Without this file the device counts as having no record of its own, which lets the cloud copy
  // win.
  std::filesystem::remove(GameConstants_Vantrel::LocalGameDataPath);
  const std::string copy = R"({"isRated":true,"miniMoregames":["com.a"],"miniMoregamesVersion":2})";
  WriteCloud("GameName.sav", copy);
  Handler().SignIn(SignInType::CLOUD_DATA);
  Frames(4);
  EXPECT_TRUE(Handler().isInitialized);
  EXPECT_EQ(scenesLoaded, 1);
  EXPECT_TRUE(GameDataHandler::Instance->GameData->isRated);
  // Read back from disk, since the restored record must be stored on the device as well as held in
  // memory.
  auto file = DeserializeGameData(*ReadRecordFile(GameConstants_Vantrel::LocalGameDataPath));
  ASSERT_TRUE(file);
  EXPECT_TRUE(file->isRated);
  std::ifstream in(cloud / "GameName.sav");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), copy);  // not rewritten
  EXPECT_TRUE(log.Contains("Login Success"));
}

// The reverse of the restore: with a local record the cloud copy is read but not taken over, and
// the local one replaces it.
TEST_F(PlayGamesTest, LocalRecordOverwritesTheMostRecentCloudCopy) {
  WriteCloud("GameName.sav.tablet", R"({"isRated":true})");
  WriteCloud("GameName.sav", R"({"isRated":true,"miniMoregamesVersion":5})");
  // The tablet saved last: its copy wins the conflict.
  const auto now = std::filesystem::file_time_type::clock::now();
  // Times are set by hand because two files written one after the other could carry equal times.
  // One hour old beats two hours old, so the tablet's copy is the one logged, without the version
  // 5 of the other.
  std::filesystem::last_write_time(cloud / "GameName.sav.tablet", now - std::chrono::hours(1));
  std::filesystem::last_write_time(cloud / "GameName.sav", now - std::chrono::hours(2));
  // A record of this device's own: the player's icons were stored.
  GameDataHandler::Instance->GameData->miniMoregames.Add("com.local");
  // Stores the record, so that the cloud step finds one belonging to this device.
  GameDataHandler::Instance->CheckInItSave();
  Handler().SignIn(SignInType::CLOUD_DATA);
  Frames(5);
  EXPECT_TRUE(log.Contains(R"(Cloud Data::::{"isRated":true})"));
  EXPECT_FALSE(GameDataHandler::Instance->GameData->isRated);
  std::ifstream in(cloud / "GameName.sav");
  EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}),
            R"({"isRated":false,"miniMoregames":["com.local"],"miniMoregamesVersion":0})");
  // Writing the result settles the conflict, so the losing copy's separate file is gone.
  EXPECT_FALSE(std::filesystem::exists(cloud / "GameName.sav.tablet"));
}

// A cloud failure must not hold the player at start-up: the step still counts as initialised and
// asks for the game scene exactly once.
TEST_F(PlayGamesTest, UnopenableSavedGameStillFinishesTheStep) {
  PlayGamesPlatform::Get().Reset({.dataFolder = data.Path()});  // no cloud folder
  Handler().SignIn(SignInType::CLOUD_DATA);
  Frames(3);
  EXPECT_TRUE(Handler().isInitialized);
  EXPECT_EQ(scenesLoaded, 1);
}

}  // namespace
}  // namespace kelvora
