// The cost of one frame with many behaviours that each have an empty Update.
#include <benchmark/benchmark.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace {

struct Idle : kel::Behaviour {
  void Update() override {}
};

void BM_FrameWithIdleBehaviours(benchmark::State& state) {
  kel::Log::SetStderr(false);
  kel::Engine engine({.clock = std::make_unique<kel::VirtualClock>()});
  kel::SceneManager::AddToBuild("Bench", [&] {
    for (int i = 0; i < state.range(0); ++i) kel::GameObject::Create("idle")->AddComponent<Idle>();
  });
  engine.LoadSceneNow("Bench");
  engine.RunFrame();  // Start
  for (auto _ : state) engine.RunFrame();
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_FrameWithIdleBehaviours)->Arg(10'000)->Unit(benchmark::kMicrosecond);

}  // namespace
