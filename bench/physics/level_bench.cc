// One fixed step of a level: 200 static colliders, 36 parked vehicles asleep and one driven
// vehicle on the throttle (target: at most 0.3 ms).
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "packages/vehicle/mobile_controls.h"
#include "packages/vehicle/vehicle_controller.h"
#include "tests/packages/vehicle/test_level.h"

namespace {

void BM_FixedStepOfALevel(benchmark::State& state) {
  kel::Log::SetStderr(false);
  auto engine = std::make_unique<kel::Engine>(kel::EngineDef{.clock = std::make_unique<kel::VirtualClock>(1.0 / 60.0)});
  auto& world = kel::PhysicsWorld::Install(*engine);
  kel::test::TestLevel level;
  kel::vehicle::MobileControls* controls = nullptr;
  kel::SceneManager::AddToBuild("Level", [&] {
    level = kel::test::BuildTestLevel({.staticColliders = 200, .parkedVehicles = 36});
    controls = kel::GameObject::Create("mobilecontrols")->AddComponent<kel::vehicle::MobileControls>();
  });
  engine->LoadSceneNow("Level");
  // Let the parked vehicles settle and fall asleep.
  for (int i = 0; i < 60 * 8; ++i) engine->RunFrame();
  int sleeping = 0;
  for (kel::GameObject* p : level.parked) sleeping += p->GetComponent<kel::Rigidbody>()->IsSleeping() ? 1 : 0;
  auto* driven = level.driven->GetComponent<kel::vehicle::VehicleController>();
  driven->canControl = true;
  driven->StartEngine();
  controls->throttle = 1.f;
  controls->steer = 0.3f;  // circles on the open ground
  for (int i = 0; i < 60; ++i) engine->RunFrame();
  for (auto _ : state) {
    driven->FixedUpdate();
    world.FixedStep(0.02f);
  }
  state.counters["sleeping_parked"] = sleeping;
  state.counters["collision_objects"] = world.CollisionObjectCount();
  engine.reset();
  kel::Log::SetStderr(true);
}
BENCHMARK(BM_FixedStepOfALevel)->Unit(benchmark::kMicrosecond);

}  // namespace
