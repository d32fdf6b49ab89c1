// GameDataHandler in a running engine: first run, saves on pause, damaged files, the cloud merge.
#include "game/record/game_data_handler.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <random>

#include "engine/app/application.h"
#include "engine/core/game_object.h"
#include "game/record/record_file.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace kelvora {
namespace {

class GameDataHandlerTest : public kel::test::EngineTest {
 protected:
  GameDataHandlerTest() {
    kel::Application::Configure({.identifier = "com.vantrel.kelvora", .productName = "Kelvora",
                                 .persistentDataPath = dir.Path()});
  }
  std::filesystem::path File() const { return dir / "GameData.dat"; }

  // A new run: a fresh scene with the hub's record handler, started.
  GameDataHandler& StartRun() {
    LoadScene("Run" + std::to_string(++runs), [] { kel::GameObject::Create("PluginManager")->AddComponent<GameDataHandler>(); });
    Frames(1);
    return *GameDataHandler::Instance;
  }
  std::optional<GameData> FileRecord() const {
    auto bytes = ReadRecordFile(File());
    return bytes ? DeserializeGameData(*bytes) : std::nullopt;
  }
  void WriteRaw(const std::vector<std::uint8_t>& bytes) {
    std::ofstream(File(), std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()), static_cast<long>(bytes.size()));
  }

  kel::test::TempDir dir;
  int runs = 0;
};

TEST_F(GameDataHandlerTest, FirstRunCreatesTheFile) {
  auto& handler = StartRun();
  ASSERT_TRUE(handler.GameData);
  EXPECT_FALSE(handler.GameData->isRated);
  EXPECT_TRUE(handler.GameData->miniMoregames.Empty());
  EXPECT_EQ(handler.GameData->miniMoregamesVersion, 0);
  EXPECT_EQ(GameConstants_Vantrel::LocalGameDataPath, File());
  ASSERT_TRUE(FileRecord());
}

TEST_F(GameDataHandlerTest, RatingSurvivesPauseThenKillButNotAKillAlone) {
  StartRun().GameData->isRated = true;
  Frames(2);
  EXPECT_FALSE(FileRecord()->isRated);  // nothing saves on change: a kill now loses it
  EXPECT_FALSE(StartRun().GameData->isRated);

  StartRun().GameData->isRated = true;
  engine->PostApplicationPause(true);
  Frames(1);
  EXPECT_TRUE(FileRecord()->isRated);
  EXPECT_TRUE(StartRun().GameData->isRated);  // the next run, after a kill in the background
}

TEST_F(GameDataHandlerTest, QuitSavesResumeDoesNot) {
  StartRun().GameData->miniMoregamesVersion = 3;
  engine->PostApplicationPause(false);
  Frames(1);
  EXPECT_EQ(FileRecord()->miniMoregamesVersion, 0);
  engine->PostQuit();
  Frames(1);
  EXPECT_EQ(FileRecord()->miniMoregamesVersion, 3);
}

TEST_F(GameDataHandlerTest, DamagedFilesGiveAFreshRecord) {
  GameData rated;
  rated.isRated = true;
  rated.miniMoregames.Add("com.a");
  const auto good = SerializeGameData(rated);
  std::mt19937 rng(7);
  std::vector<std::uint8_t> noise(300);
  for (auto& b : noise) b = static_cast<std::uint8_t>(rng());
  const std::pair<const char*, std::vector<std::uint8_t>> cases[] = {
      {"zero bytes", {}},
      {"foreign file", {'P', 'K', 3, 4, 'h', 'e', 'l', 'l', 'o'}},
      {"random bytes", noise},
      {"cut short", std::vector<std::uint8_t>(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
  };
  for (const auto& [name, bytes] : cases) {
    WriteRaw(bytes);
    log.Clear();
    auto& handler = StartRun();
    EXPECT_FALSE(handler.GameData->isRated) << name;
    EXPECT_TRUE(handler.GameData->miniMoregames.Empty()) << name;
    auto file = FileRecord();
    ASSERT_TRUE(file) << name;  // the fresh record replaced the damaged file
    EXPECT_FALSE(file->isRated) << name;
  }
}

TEST_F(GameDataHandlerTest, ReplacingNeverTruncatesTheOldFileInPlace) {
  StartRun().GameData->isRated = true;
  std::ifstream old(File(), std::ios::binary);  // holds the file as it was before the save
  GameDataHandler::Instance->CheckInItSave();
  std::vector<char> before((std::istreambuf_iterator<char>(old)), {});
  auto fresh = DeserializeGameData(std::vector<std::uint8_t>(before.begin(), before.end()));
  ASSERT_TRUE(fresh);
  EXPECT_FALSE(fresh->isRated);  // the old copy stayed whole while the new one was written
  EXPECT_TRUE(FileRecord()->isRated);
  int entries = 0;
  for ([[maybe_unused]] auto& e : std::filesystem::directory_iterator(dir.Path())) ++entries;
  EXPECT_EQ(entries, 1) << "a temporary file was left behind";
}

// Saves killed between writing their temporary file and the rename leave it behind; the next
// run removes those, and only those.
TEST_F(GameDataHandlerTest, StaleTemporariesOfKilledSavesAreRemovedAtStart) {
  StartRun();
  for (const char* name : {"GameData.dat.a1B2c3", "GameData.dat.zzzzzz", "GameData.dat.Q9q9Q9"})
    std::ofstream(dir / name) << "half a record";
  for (const char* name : {"GameData.dat.bak", "GameData.dat.corrupt-1700000000", "Other.dat.a1B2c3", "prefs.db"})
    std::ofstream(dir / name) << "not ours to remove";
  log.Clear();
  StartRun();
  std::vector<std::string> left;
  for (auto& e : std::filesystem::directory_iterator(dir.Path())) left.push_back(e.path().filename().string());
  std::sort(left.begin(), left.end());
  EXPECT_EQ(left, (std::vector<std::string>{"GameData.dat", "GameData.dat.bak", "GameData.dat.corrupt-1700000000",
                                            "Other.dat.a1B2c3", "prefs.db"}));
  EXPECT_TRUE(log.Contains("GameData: removed 3 unfinished save(s) beside " + File().string()));
  EXPECT_TRUE(FileRecord());
}

TEST_F(GameDataHandlerTest, UnwritableFolderKeepsTheRecordInMemory) {
  auto& handler = StartRun();
  handler.GameData->isRated = true;
  log.Clear();
  handler.SetLocalData(dir / "missing" / "GameData.dat", handler.GameData.get());
  EXPECT_TRUE(handler.GameData->isRated);
  ASSERT_EQ(log.lines.size(), 1u);
  EXPECT_TRUE(log.lines[0].text.starts_with("GameData: ")) << log.lines[0].text;
}

struct MergeCase {
  const char* name;
  bool local;  // a record file with isRated false, version 1
  std::string cloud;
  bool isRated;
  std::int32_t version;
  bool commits;
  std::vector<std::string> lines;
};

TEST_F(GameDataHandlerTest, CloudMergeTable) {
  const std::string localJson = R"({"isRated":false,"miniMoregames":[],"miniMoregamesVersion":1})";
  const std::string cloud = R"({"isRated":true,"miniMoregamesVersion":9})";
  const MergeCase cases[] = {
      {"both empty", false, "", false, 0, true, {"Local Data::::New Data", "Cloud Data::::New Data"}},
      {"cloud only", false, cloud, true, 9, false, {"Cloud Data::::" + cloud}},
      {"local only", true, "", false, 1, true, {"Local Data::::" + localJson}},
      {"both", true, cloud, false, 1, true, {"Local Data::::" + localJson, "Cloud Data::::" + cloud}},
      {"cloud not json", false, "garbage", false, 0, true, {"Local Data::::New Data", "Cloud Data::::New Data"}},
  };
  for (const auto& c : cases) {
    auto& handler = StartRun();
    std::filesystem::remove(File());
    if (c.local) {
      GameData local;
      local.miniMoregamesVersion = 1;
      ASSERT_TRUE(ReplaceRecordFile(File(), SerializeGameData(local)));
    }
    log.Clear();
    auto commit = handler.MergeCloudData(c.cloud);
    EXPECT_EQ(handler.GameData->isRated, c.isRated) << c.name;
    EXPECT_EQ(handler.GameData->miniMoregamesVersion, c.version) << c.name;
    ASSERT_TRUE(FileRecord()) << c.name;
    EXPECT_EQ(FileRecord()->isRated, c.isRated) << c.name;
    EXPECT_EQ(commit.has_value(), c.commits) << c.name;
    if (commit) {
      EXPECT_EQ(*commit, GameDataToJson(*handler.GameData)) << c.name;
    }
    std::vector<std::string> lines;
    for (const auto& l : log.lines)
      if (l.level == kel::LogLevel::Error) lines.push_back(l.text);
    EXPECT_EQ(lines, c.lines) << c.name;
  }
}

// A reinstalled device: the handler starts with no file and writes a fresh record; the cloud
// answers later. That record is no record of the player's, so the cloud copy restores it.
TEST_F(GameDataHandlerTest, TheFreshRecordOfThisRunGivesWayToTheCloudCopy) {
  auto& handler = StartRun();
  ASSERT_TRUE(FileRecord());  // written at start
  const std::string cloud = R"({"isRated":true,"miniMoregames":["com.a"],"miniMoregamesVersion":4})";
  auto commit = handler.MergeCloudData(cloud);
  EXPECT_FALSE(commit.has_value());  // the cloud copy stays as it is
  EXPECT_TRUE(handler.GameData->isRated);
  EXPECT_EQ(handler.GameData->miniMoregamesVersion, 4);
  EXPECT_TRUE(FileRecord()->isRated);
  EXPECT_TRUE(log.Contains("Cloud Data::::" + cloud));
}

// Once the run has changed the fresh record (and saved it, or not), it is the player's.
TEST_F(GameDataHandlerTest, AChangedRecordOfThisRunWinsOverTheCloudCopy) {
  for (bool saved : {true, false}) {
    SCOPED_TRACE(saved ? "saved" : "unsaved");
    std::filesystem::remove(File());
    auto& handler = StartRun();
    handler.GameData->miniMoregamesVersion = 2;
    if (saved) handler.CheckInItSave();
    auto commit = handler.MergeCloudData(R"({"isRated":true})");
    EXPECT_TRUE(commit.has_value());
    EXPECT_FALSE(handler.GameData->isRated);
  }
}

}  // namespace
}  // namespace kelvora
