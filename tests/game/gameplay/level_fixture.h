// A level test: an engine on the virtual clock with physics and the UI's event system, a fresh
// preference store in memory, a stand-in hub whose toasts land in the run report, and the real
// "KelvoraGame" scene (or a scene of the test's own).
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui.h"
#include "game/core/game_manager.h"
#include "game/gameplay/enter_exit_car.h"
#include "game/gameplay/enter_exit_player.h"
#include "game/gameplay/level_hud.h"
#include "game/gameplay/r_vehicle_starter.h"
#include "game/menu/purchase_checr.h"
#include "game/scenes/level_scenes.h"
#include "game/services/plugin_manager.h"
#include "game/services/run_report.h"
#include "packages/vehicle/vehicle_settings.h"
#include "tests/support/engine_fixture.h"

namespace kelvora {

/// Physics, the event system and a fresh store in memory.
inline std::unique_ptr<kel::PreferenceStore> PrepareLevelEngine(kel::Engine& engine) {
  auto store = kel::PreferenceStore::OpenInMemory();
  kel::PreferenceStore::SetCurrent(store.get());
  kel::PhysicsWorld::Install(engine);
  engine.AddSystem(std::make_unique<kel::EventSystem>());
  return store;
}

/// A hub that keeps its toasts in the run report, for a level built without start-up.
inline void BuildTestHub() {
  kel::GameObject* hubObject = kel::GameObject::Create("PluginManager");
  auto* hub = hubObject->AddComponent<PluginManager>();
  hub->SetEnabled(false);  // no start-up; its services work as in play
  hub->toastPopUp = kel::GameObject::Create("ToastPopUp");
}

/// The stunt level with a hub that keeps its toasts in the run report.
inline void BuildStuntLevelWithHub() {
  BuildTestHub();
  BuildStuntLevel();
}

/// The task-mode level with the same hub.
inline void BuildTaskLevelWithHub() {
  BuildTestHub();
  BuildTaskLevel();
}

class LevelTest : public kel::test::EngineTest {
 protected:
  void SetUp() override {
    store = PrepareLevelEngine(*engine);
    events = kel::EventSystem::Current();
  }

  /// The stunt level, with a hub that keeps its toasts in the run report, run until its loading
  /// overlay has gone (a second), as a player waits for it before pressing anything.
  void LoadStuntLevel() {
    LoadScene("KelvoraGame", BuildStuntLevelWithHub);
    RunFor(1.05);
    player = kel::GameObject::Find("Player")->GetComponent<EnterExitPlayer>();
    panel = PurchaseChecr::obj.Get();
  }

  /// Stands the player on foot `gap` metres in front of the parked `vehicle`'s nose, facing it.
  void FaceVehicle(const std::string& vehicle, float gap = 1.f) {
    kel::GameObject* car = kel::GameObject::Find(vehicle);
    ASSERT_NE(car, nullptr) << vehicle;
    const kel::Transform& t = car->transform();
    const float halfLength = car->transform().Find("Body")->gameObject().GetComponent<kel::BoxCollider>()->size.value().z * 0.5f;
    const kel::Vector3 nose = t.Position() + t.Forward() * (halfLength + gap);
    kel::Transform& p = player->transform();
    p.SetPositionAndRotation({nose.x, 0.f, nose.z}, kel::Quaternion::LookRotation(-t.Forward()));
    Frames(2);
  }

  void PressKey(kel::Key key) {
    engine->Input().QueueKey(key, true);
    Frames(1);
    engine->Input().QueueKey(key, false);
    Frames(1);
  }

  /// Presses a panel button (or any UI object) as a tap would; no frame runs.
  void Tap(const kel::Ref<kel::GameObject>& button) {
    ASSERT_TRUE(button);
    events->Click(*button.Get());
  }

  std::vector<std::string> Toasts() const {
    std::vector<std::string> out;
    const auto& report = RunReport::Get();
    if (report.contains("toasts"))
      for (const auto& t : report["toasts"]) out.push_back(t["message"].get<std::string>());
    return out;
  }

  std::unique_ptr<kel::PreferenceStore> store;
  kel::EventSystem* events = nullptr;
  EnterExitPlayer* player = nullptr;
  PurchaseChecr* panel = nullptr;
};

}  // namespace kelvora
