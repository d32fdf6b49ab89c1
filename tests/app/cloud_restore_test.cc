// A reinstalled device: no record file, a cloud copy from before. Start-up signs in to
// play-games and the cloud copy comes back, in the real first scene.
#include <gtest/gtest.h>

#include <fstream>

#include "game/playgames/google_play_games_handler.h"
#include "game/record/game_data_handler.h"
#include "game/record/record_file.h"
#include "tests/app/local_services_fixture.h"

namespace kelvora {
namespace {

// Checks what start-up does with a cloud copy when the device has no record file.
// StartWithCloudCopy writes the copy and points the settings at its folder before the game starts.
// One test then waits for the play-games step and compares the record in memory, the record file
// and the cloud file; the other cuts the network and expects the copy to stay unused and
// unchanged.
class CloudRestoreTest : public LocalServicesTest {
 protected:
  std::string ReadCloud() {
    std::ifstream in(cloud / "GameName.sav", std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
  }
  void StartWithCloudCopy(const std::string& copy) {
    std::filesystem::create_directories(cloud);
    // The temporary stream closes at the end of this statement, so the copy is complete on disk
    // before start-up reads it.
    std::ofstream(cloud / "GameName.sav", std::ios::binary) << copy;
    settings["PlayGames"] = {{"cloudFolder", cloud.string()}};
    StartAndListen();
  }
  bool RunUntilCloudStepDone() {
    // The handler may not exist yet in the first frames, hence the null check before its flag.
    return RunUntil([] { return GooglePlayGamesHandler::Instance && GooglePlayGamesHandler::Instance->isInitialized; });
  }
  kel::test::TempDir cloudRoot;
  // Built from `cloudRoot`, which therefore has to be declared first.
  std::filesystem::path cloud = cloudRoot / "cloud";
};

const char* kCopy = R"({"isRated":true,"miniMoregames":["com.vantrel.citycabdriver"],"miniMoregamesVersion":3})";

TEST_F(CloudRestoreTest, AReinstalledDeviceGetsItsCloudRecordBack) {
  ASSERT_FALSE(std::filesystem::exists(data / "GameData.dat"));
  StartWithCloudCopy(kCopy);
  ASSERT_TRUE(RunUntilScene("Menu"));
  ASSERT_TRUE(RunUntilCloudStepDone());
  const GameData& record = *GameDataHandler::Instance->GameData;
  EXPECT_TRUE(record.isRated);
  EXPECT_EQ(record.miniMoregamesVersion, 3);
  // Read back from disk as well, since a restore held only in memory would be lost at the next
  // start.
  auto file = DeserializeGameData(*ReadRecordFile(data / "GameData.dat"));
  ASSERT_TRUE(file);
  EXPECT_TRUE(file->isRated);
  EXPECT_EQ(ReadCloud(), kCopy);  // the cloud copy is not overwritten
  EXPECT_EQ(loaded, (std::vector<std::string>{"SampleScene", "BaseScene", "Menu"}));  // and no scene twice
}

TEST_F(CloudRestoreTest, AnOfflineStartLeavesTheCloudAlone) {
  settings["InternetHandler"]["probeURL"] = Unreachable("/probe");
  StartWithCloudCopy(kCopy);
  ASSERT_TRUE(RunUntilScene("Menu"));
  // Runs on past the menu, so that a late sign-in would still show in the checks below.
  RunFor(1.0);
  EXPECT_FALSE(GameDataHandler::Instance->GameData->isRated);
  EXPECT_FALSE(GooglePlayGamesHandler::Instance->isInitialized);
  EXPECT_EQ(ReadCloud(), kCopy);
}

}  // namespace
}  // namespace kelvora
