// Reached-page fan-out speed: one report to all five services, each appending its journal line.
#include <benchmark/benchmark.h>

#include <filesystem>

#include "engine/core/engine.h"
#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "game/analytics/analytics_handler_vantrel.h"
#include "game/analytics/service_handlers_vantrel.h"
#include "sdk/analytics/analytics_services.h"
#include "sdk/social/facebook_sdk.h"

namespace {

using namespace kelvora;

void BM_SetReachedPageFanOut(benchmark::State& state) {
  kel::Log::SetStderr(false);
  const auto folder = std::filesystem::temp_directory_path() / "kelvora_analytics_bench";
  // Journals left by an earlier run are removed first, so that each run starts with an empty
  // folder.
  std::filesystem::remove_all(folder);
  kel::sdk::ResetAnalyticsServices(folder);
  kel::sdk::FacebookSdk::Get().Reset(folder);
  kel::Engine engine({.clock = std::make_unique<kel::VirtualClock>()});
  // The handlers share one object and are created only when the scene loads, which is after both
  // service resets above.
  kel::SceneManager::AddToBuild("Bench", [] {
    auto* hub = kel::GameObject::Create("PluginManager");
    hub->AddComponent<AnalyticsHandler_Vantrel>();
    hub->AddComponent<FirebaseAnalyticsHandler_Vantrel>();
    hub->AddComponent<FacebookHandler_Vantrel>();
    hub->AddComponent<HostAnalyticsHandler_Vantrel>();
    hub->AddComponent<GameAnalytics_Handler_Vantrel>();
    hub->AddComponent<AppFlyerHandler>();
  });
  engine.LoadSceneNow("Bench");
  // One untimed frame keeps the components' start-up work out of the measurement.
  engine.RunFrame();
  // Instance is used without a null check, so this has to follow the scene load.
  FacebookHandler_Vantrel::Instance->Initialize();
  // Arg 0 reports the page alone and Arg 1 adds level 12, which gives two separate timings.
  const bool withLevel = state.range(0) != 0;
  for (auto _ : state) {
    if (withLevel) analytics_hub::SetReachedPage(AnalyticsHandler_Vantrel::Page::LC_page, 12);
    else analytics_hub::SetReachedPage(AnalyticsHandler_Vantrel::Page::LC_page);
  }
  // Both resets to an empty path come before the folder is deleted, the reverse of the set-up
  // order.
  kel::sdk::ResetAnalyticsServices({});
  kel::sdk::FacebookSdk::Get().Reset({});
  std::filesystem::remove_all(folder);
}
BENCHMARK(BM_SetReachedPageFanOut)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
