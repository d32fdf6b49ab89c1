// PrefsArrayCodec speed: encoding and decoding the garage's 50-slot unlock list and its video
// counters, alone and through an in-memory store.
#include <benchmark/benchmark.h>

#include "engine/prefs/prefs.h"
#include "game/core/game_manager.h"
#include "game/core/prefs_array_codec.h"

namespace {

using kelvora::GameManager;
using kelvora::PrefsArrayCodec;

// A well-played garage: the 27 vehicles that can be bought, then free slots.
std::vector<std::string> PlayedUnlockList() {
  // All slots begin as empty strings; kept names are packed from the front, so the free slots form
  // one run at the end.
  std::vector<std::string> list(GameManager::kSlotCount);
  int next = 0;
  for (std::string_view name : GameManager::DefinedNames) {
    // The empty check comes first, so SlotOf is never asked for an empty name. A video count of 0
    // leaves a vehicle out, as does being in AlwaysUnlocked.
    if (name.empty() || GameManager::VideoUnlocks[GameManager::SlotOf(name)] == 0) continue;
    if (std::find(GameManager::AlwaysUnlocked.begin(), GameManager::AlwaysUnlocked.end(), name) !=
        GameManager::AlwaysUnlocked.end()) {
      continue;
    }
    // next moves only when a name is kept, so skipped vehicles leave no gaps.
    list[next++] = std::string(name);
  }
  return list;
}

void BM_UnlockListEncodeDecode(benchmark::State& state) {
  // Arg 0 measures a list of empty slots and Arg 1 the played one, both of the same length.
  const std::vector<std::string> list =
      state.range(0) ? PlayedUnlockList() : std::vector<std::string>(GameManager::kSlotCount);
  for (auto _ : state) {
    // The encoder's result is dereferenced unchecked below, so the list has to be one it accepts.
    auto text = PrefsArrayCodec::EncodeStringArray("KelvoraVLocks", list);
    auto back = PrefsArrayCodec::DecodeStringArray("KelvoraVLocks", *text);
    benchmark::DoNotOptimize(back);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UnlockListEncodeDecode)->Arg(0)->Arg(1)->ArgName("played");

void BM_VideoCountersEncodeDecode(benchmark::State& state) {
  for (auto _ : state) {
    std::string text = PrefsArrayCodec::EncodeIntArray(GameManager::VideoUnlocks);
    auto back = PrefsArrayCodec::DecodeIntArray("VideoUnlockers", text);
    benchmark::DoNotOptimize(back);
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_VideoCountersEncodeDecode);

void BM_UnlockListThroughMemoryStore(benchmark::State& state) {
  auto store = kel::PreferenceStore::OpenInMemory();
  // The array calls below take no store argument, so this one must be made current first.
  kel::PreferenceStore::SetCurrent(store.get());
  const std::vector<std::string> list = PlayedUnlockList();
  for (auto _ : state) {
    PrefsArrayCodec::SetStringArray("KelvoraVLocks", list);
    benchmark::DoNotOptimize(PrefsArrayCodec::GetStringArray("KelvoraVLocks"));
  }
  // The store is owned by this function, so the global pointer is cleared before it is destroyed
  // on return.
  kel::PreferenceStore::SetCurrent(nullptr);
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_UnlockListThroughMemoryStore);

}  // namespace
