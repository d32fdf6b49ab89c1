// The record file's life: one load at start-up, saves at the moments the game leaves the screen.
#include "game/record/game_data_handler.h"

#include "engine/app/application.h"
#include "engine/core/context.h"
#include "engine/core/log.h"
#include "game/record/record_file.h"

namespace kelvora {

namespace {
const kel::RunStatic kRecordPathForTheRun(GameConstants_Vantrel::LocalGameDataPath);
}  // namespace

void GameDataHandler::Awake() {
  Instance = this;
  GameConstants_Vantrel::LocalGameDataPath = kel::Application::PersistentDataPath() / "GameData.dat";
  // A save killed between writing its temporary file and renaming it leaves the file behind.
  if (int stale = RemoveStaleRecordTemporaries(GameConstants_Vantrel::LocalGameDataPath))
    kel::Log::Info("GameData: removed " + std::to_string(stale) + " unfinished save(s) beside " +
                   GameConstants_Vantrel::LocalGameDataPath.string());
}

void GameDataHandler::Start() { NoInternetLoadGameData(); }

void GameDataHandler::OnDestroy() {
  if (Instance.Get() == this) Instance.Reset();
}

void GameDataHandler::OnApplicationPause(bool paused) {
  if (paused) CheckInItSave();
}

void GameDataHandler::OnApplicationQuit() { CheckInItSave(); }

std::string GameDataHandler::getLocalGameData(const std::filesystem::path& path) const {
  auto bytes = ReadRecordFile(path);
  if (!bytes) return {};
  std::string why;
  auto data = DeserializeGameData(*bytes, &why);
  if (!data) {
    kel::Log::Error("GameData: " + path.string() + " holds no record (" + why + ")");
    return {};
  }
  return GameDataToJson(*data);
}

void GameDataHandler::InitGameData() { GameData = std::make_unique<kelvora::GameData>(); }

void GameDataHandler::LoadFromText(const std::string& text) {
  auto parsed = GameDataFromJson(text);
  GameData = std::make_unique<kelvora::GameData>(parsed ? std::move(*parsed) : kelvora::GameData{});
}

void GameDataHandler::NoInternetLoadGameData() {
  const std::string text = getLocalGameData(GameConstants_Vantrel::LocalGameDataPath);
  if (text.empty()) {
    InitGameData();
    createdThisRun_ = GameDataToJson(*GameData);
    SetLocalData(GameConstants_Vantrel::LocalGameDataPath, GameData.get());
  } else {
    LoadFromText(text);
    CheckInItSave();
  }
}

void GameDataHandler::SetLocalData(const std::filesystem::path& path, const kelvora::GameData* data) {
  if (!GameData || !data) return;
  std::string why;
  if (!ReplaceRecordFile(path, SerializeGameData(*data), &why)) kel::Log::Error("GameData: " + why);
}

void GameDataHandler::CheckInItSave() { SetLocalData(GameConstants_Vantrel::LocalGameDataPath, GameData.get()); }

bool GameDataHandler::HoldsOnlyTheRecordCreatedThisRun(const std::string& local) const {
  return !createdThisRun_.empty() && local == createdThisRun_ && GameData && GameDataToJson(*GameData) == createdThisRun_;
}

std::optional<std::string> GameDataHandler::MergeCloudData(std::string_view cloudText) {
  // A cloud copy that is not a JSON object counts as no copy.
  const bool cloudPresent = !cloudText.empty() && GameDataFromJson(cloudText).has_value();
  std::string local = getLocalGameData(GameConstants_Vantrel::LocalGameDataPath);
  // The file written at start because there was none is no record of the player's: a
  // reinstalled device gets its cloud copy back instead of pushing an empty record over it.
  if (HoldsOnlyTheRecordCreatedThisRun(local)) local.clear();
  std::optional<std::string> commit;
  if (!cloudPresent && local.empty()) {
    kel::Log::Error("Local Data::::New Data");
    kel::Log::Error("Cloud Data::::New Data");
    InitGameData();
    commit = GameDataToJson(*GameData);
  } else if (local.empty()) {
    kel::Log::Error("Cloud Data::::" + std::string(cloudText));
    LoadFromText(std::string(cloudText));
  } else {
    kel::Log::Error("Local Data::::" + local);
    if (cloudPresent) kel::Log::Error("Cloud Data::::" + std::string(cloudText));
    LoadFromText(local);
    commit = GameDataToJson(*GameData);
  }
  CheckInItSave();
  return commit;
}

}  // namespace kelvora
