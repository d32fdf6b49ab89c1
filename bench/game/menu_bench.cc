// The menu: building the "Menu" scene and running its first frame headless (the pictures
// already drawn, as after the start-up splash), and drawing the UI pictures themselves.
#include <benchmark/benchmark.h>

#include "engine/core/clock.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "game/art/ui_art.h"
#include "game/scenes/menu_scene.h"

namespace kelvora {
namespace {

void BM_MenuSceneBuildAndFirstFrame(benchmark::State& state) {
  kel::Log::SetStderr(false);
  auto store = kel::PreferenceStore::OpenInMemory();
  kel::PreferenceStore::SetCurrent(store.get());
  kel::Engine engine({.clock = std::make_unique<kel::VirtualClock>(1.0 / 60.0)});
  engine.AddSystem(std::make_unique<kel::EventSystem>());
  engine.AddSystem(std::make_unique<kel::TweenSystem>());
  kel::SceneManager::AddToBuild("Menu", BuildMenuScene);
  kel::SceneManager::AddToBuild("Empty", [] {});
  ArtLibrary::Get();  // drawn once per run, while the splash shows
  double objects = 0;
  for (auto _ : state) {
    engine.LoadSceneNow("Menu");
    engine.RunFrame();
    state.PauseTiming();
    objects = static_cast<double>(engine.ObjectCount());
    engine.LoadSceneNow("Empty");
    state.ResumeTiming();
  }
  state.counters["objects"] = objects;
  kel::PreferenceStore::SetCurrent(nullptr);
}
BENCHMARK(BM_MenuSceneBuildAndFirstFrame)->Unit(benchmark::kMillisecond);

void BM_DrawSplashPictures(benchmark::State& state) {
  kel::Log::SetStderr(false);
  for (auto _ : state) {
    auto art = MakeUiArt();
    for (const auto& sprite : {art->logo, art->spinner, art->glow}) sprite->GetTexture()->Draw();
    benchmark::DoNotOptimize(art);
  }
}
BENCHMARK(BM_DrawSplashPictures)->Unit(benchmark::kMillisecond);

void BM_DrawMenuPictures(benchmark::State& state) {
  kel::Log::SetStderr(false);
  for (auto _ : state) {
    auto art = MakeUiArt();
    PaintAhead(*art);
    benchmark::DoNotOptimize(art->panel);
  }
}
BENCHMARK(BM_DrawMenuPictures)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kelvora
