// Record file speed: one save (serialise, write, flush, rename) and one load (read, parse,
// JSON form, record) of a record with a full icon list, in the persistent data folder's place.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/app/application.h"
#include "game/record/game_data_handler.h"
#include "game/record/record_file.h"

namespace {

using kelvora::GameData;

GameData FullRecord() {
  GameData data;
  data.isRated = true;
  for (int i = 0; i < 8; ++i) data.miniMoregames.Add("com.vantrel.promoted.game" + std::to_string(i));
  data.miniMoregamesVersion = 12;
  return data;
}

std::filesystem::path BenchFile() {
  auto folder = std::filesystem::temp_directory_path() / "kelvora_record_bench";
  std::filesystem::create_directories(folder);
  return folder / "GameData.dat";
}

void BM_RecordSave(benchmark::State& state) {
  const GameData data = FullRecord();
  const auto path = BenchFile();
  for (auto _ : state) benchmark::DoNotOptimize(kelvora::ReplaceRecordFile(path, kelvora::SerializeGameData(data)));
}
BENCHMARK(BM_RecordSave)->Unit(benchmark::kMicrosecond);

void BM_RecordLoad(benchmark::State& state) {
  const auto path = BenchFile();
  kelvora::ReplaceRecordFile(path, kelvora::SerializeGameData(FullRecord()));
  for (auto _ : state) {
    auto bytes = kelvora::ReadRecordFile(path);
    auto data = kelvora::DeserializeGameData(*bytes);
    auto json = kelvora::GameDataToJson(*data);
    benchmark::DoNotOptimize(kelvora::GameDataFromJson(json));
  }
}
BENCHMARK(BM_RecordLoad)->Unit(benchmark::kMicrosecond);

}  // namespace
