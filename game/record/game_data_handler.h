// GameDataHandler: owns the GameData record for the whole run — loads it when it starts,
// creates it when there is none, writes it back when the game goes to the background or quits,
// and merges it with the play-games cloud copy.
#pragma once

#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/core/component.h"
#include "game/record/game_constants_vantrel.h"
#include "game/record/game_data.h"

namespace kelvora {

class GameDataHandler : public kel::Behaviour {
 public:
  static inline kel::Ref<GameDataHandler> Instance;

  /// The record; empty until the first load, then always set. Other components change its
  /// members directly; the next save writes them.
  std::unique_ptr<kelvora::GameData> GameData;

  /// Loads the record from the record file, or creates a fresh one; then writes it back.
  void NoInternetLoadGameData();
  /// The record stored at `path` as JSON text; "" when the file is missing or not a record.
  std::string getLocalGameData(const std::filesystem::path& path) const;
  /// Replaces the record by a fresh one with initial values (not saved).
  void InitGameData();
  /// Replaces the file at `path` by `data`; nothing while the handler has no record.
  void SetLocalData(const std::filesystem::path& path, const kelvora::GameData* data);
  /// Writes the handler's record to the record file.
  void CheckInItSave();

  /// The merge of the cloud copy `cloudText` with the record file (the local file wins when it
  /// exists); the record file is written. Returns the JSON text to commit to the cloud, or
  /// nothing when the cloud copy stays as it is.
  std::optional<std::string> MergeCloudData(std::string_view cloudText);

  void Awake() override;
  void Start() override;
  void OnApplicationPause(bool paused) override;
  void OnApplicationQuit() override;
  void OnDestroy() override;

 private:
  void LoadFromText(const std::string& text);
  /// Whether the record file holds only the fresh record this run made because there was
  /// none, and the record is unchanged since: for the cloud merge the device has no record.
  bool HoldsOnlyTheRecordCreatedThisRun(const std::string& local) const;
  // The JSON of the record this run created when the device had none; empty otherwise.
  std::string createdThisRun_;
};

}  // namespace kelvora
