// The stunt level "KelvoraGame" headless: built and its first frame run (target: at most
// 50 ms), and one frame on foot among the 35 parked vehicles asleep, with the lock panel open
// (target: at most 1 ms of CPU).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "game/gameplay/enter_exit_player.h"
#include "game/menu/purchase_checr.h"
#include "game/scenes/level_scenes.h"

namespace {

struct Headless {
  Headless() {
    kel::Log::SetStderr(false);
    store = kel::PreferenceStore::OpenInMemory();
    kel::PreferenceStore::SetCurrent(store.get());
    engine = std::make_unique<kel::Engine>(kel::EngineDef{.clock = std::make_unique<kel::VirtualClock>(1.0 / 60.0)});
    engine->AddSystem(std::make_unique<kel::EventSystem>());
    engine->AddSystem(std::make_unique<kel::TweenSystem>());
    kel::PhysicsWorld::Install(*engine);
    kel::SceneManager::AddToBuild("KelvoraGame", kelvora::BuildStuntLevel);
  }
  ~Headless() {
    engine.reset();
    kel::PreferenceStore::SetCurrent(nullptr);
    kel::Log::SetStderr(true);
  }
  std::unique_ptr<kel::PreferenceStore> store;
  std::unique_ptr<kel::Engine> engine;
};

// A fresh engine each time, so the level's shared meshes and sounds are made as in a real load.
void BM_StuntLevelBuiltAndFirstFrame(benchmark::State& state) {
  double objects = 0;
  for (auto _ : state) {
    state.PauseTiming();
    auto h = std::make_unique<Headless>();
    state.ResumeTiming();
    h->engine->LoadSceneNow("KelvoraGame");
    h->engine->RunFrame();
    state.PauseTiming();
    objects = static_cast<double>(h->engine->ObjectCount());
    h.reset();
    state.ResumeTiming();
  }
  state.counters["objects"] = objects;
}
BENCHMARK(BM_StuntLevelBuiltAndFirstFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_StuntLevelFrameOnFootAtThePanel(benchmark::State& state) {
  Headless h;
  h.engine->LoadSceneNow("KelvoraGame");
  // The parked vehicles settle and fall asleep; the player stands before "C3" with its panel.
  for (int i = 0; i < 60 * 8; ++i) h.engine->RunFrame();
  kel::GameObject* car = kel::GameObject::Find("C3");
  kel::GameObject* player = kel::GameObject::Find("Player");
  const kel::Transform& t = car->transform();
  const kel::Vector3 nose = t.Position() + t.Forward() * 3.6f;
  player->transform().SetPositionAndRotation({nose.x, 0.f, nose.z}, kel::Quaternion::LookRotation(-t.Forward()));
  for (int i = 0; i < 120; ++i) h.engine->RunFrame();
  int sleeping = 0;
  for (kel::Rigidbody* rb : kel::GameObject::FindObjectsOfType<kel::Rigidbody>())
    sleeping += rb->IsSleeping() && rb->gameObject().Name() != "Player" ? 1 : 0;
  for (auto _ : state) h.engine->RunFrame();
  state.counters["sleeping_vehicles"] = sleeping;
  state.counters["panel_open"] = kelvora::PurchaseChecr::vname == "C3" ? 1 : 0;
}
BENCHMARK(BM_StuntLevelFrameOnFootAtThePanel)->Unit(benchmark::kMicrosecond);

}  // namespace
