// PreferenceStore speed: durable integer writes on a real file (each one a committed, synced
// transaction) and reads served from memory. KELVORA_BENCH_DIR picks the folder of the file.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>

#include "engine/core/log.h"
#include "engine/prefs/prefs.h"

namespace {

namespace fs = std::filesystem;

// A store in a new folder that is removed when the benchmark ends.
class ScratchStore {
 public:
  ScratchStore() {
    const char* base = std::getenv("KELVORA_BENCH_DIR");
    fs::path root = base ? fs::path(base) : fs::temp_directory_path();
    std::string pattern = (root / "kelvora-prefs-bench-XXXXXX").string();
    if (mkdtemp(pattern.data())) dir_ = pattern;
    store_ = kel::PreferenceStore::Open(dir_ / "prefs.db");
  }
  ~ScratchStore() {
    store_.reset();
    std::error_code ec;
    fs::remove_all(dir_, ec);
  }
  kel::PreferenceStore* get() { return store_.get(); }

 private:
  fs::path dir_;
  std::unique_ptr<kel::PreferenceStore> store_;
};

void BM_DurableIntWrite(benchmark::State& state) {
  ScratchStore scratch;
  if (!scratch.get()) {
    state.SkipWithError("no store");
    return;
  }
  int value = 0;
  for (auto _ : state) {
    if (!scratch.get()->SetInt("KelvoraAvailCash", ++value)) state.SkipWithError("write refused");
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_DurableIntWrite)->UseRealTime();

void BM_IntRead(benchmark::State& state) {
  ScratchStore scratch;
  if (!scratch.get()) {
    state.SkipWithError("no store");
    return;
  }
  // A store about the size a long-played game has: every key plus damage per vehicle.
  for (int i = 0; i < 64; ++i) scratch.get()->SetInt("C" + std::to_string(i), i);
  scratch.get()->SetInt("KelvoraAvailCash", 4200);
  for (auto _ : state) benchmark::DoNotOptimize(scratch.get()->GetInt("KelvoraAvailCash"));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_IntRead);

void BM_StringRead(benchmark::State& state) {
  ScratchStore scratch;
  if (!scratch.get()) {
    state.SkipWithError("no store");
    return;
  }
  scratch.get()->SetString("KelvoraVLocks", "Aw" + std::string(66, 'A') + "|");
  for (auto _ : state) benchmark::DoNotOptimize(scratch.get()->GetString("KelvoraVLocks"));
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_StringRead);

}  // namespace
