// The real "Menu" scene on a test engine: UI events, tweens, an in-memory preference store,
// a wall clock the test sets, and a hub (without start-up) whose toasts go to the run report.
#pragma once

#include <string>

#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/input/input.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tween.h"
#include "engine/ui/ui.h"
#include "game/menu/daily_bonus_manager.h"
#include "game/menu/menu.h"
#include "game/scenes/menu_scene.h"
#include "game/services/plugin_manager.h"
#include "game/services/run_report.h"
#include "tests/support/engine_fixture.h"

namespace kelvora {

class MenuTest : public kel::test::EngineTest {
 protected:
  MenuTest() {
    events = &engine->AddSystem(std::make_unique<kel::EventSystem>());
    engine->AddSystem(std::make_unique<kel::TweenSystem>());
    NewStore();
    Now(*kel::DateTime::FromParts(2027, 3, 10, 12, 0, 0));
  }

  void NewStore() {
    store = kel::PreferenceStore::OpenInMemory();
    kel::PreferenceStore::SetCurrent(store.get());
  }
  void Now(kel::DateTime t) { engine->Wall().Set(t); }
  kel::PreferenceStore& Prefs() { return *store; }

  /// Loads the menu afresh (a new menu opening), with a hub whose toasts are recorded.
  void OpenMenu() {
    RunReport::Clear();
    LoadScene("Menu", [] {
      auto* hubObject = kel::GameObject::Create("PluginManager");
      auto* hub = hubObject->AddComponent<PluginManager>();
      hub->SetEnabled(false);  // its services only, no start-up
      hub->toastPopUp = kel::GameObject::Create("ToastPopUp");
      BuildMenuScene();
    });
    Frames(1);
  }
  Menu& TheMenu() { return *kel::GameObject::FindObjectOfType<Menu>(); }
  DailyBonusManager& Bonus() { return *DailyBonusManager::obj.Get(); }
  bool Shown(const std::string& path) {
    kel::GameObject* go = kel::GameObject::Find(path);
    return go && go->ActiveInHierarchy();
  }
  /// Taps the centre of the object at `path` through the input queue, once its entrance
  /// animation has settled.
  void Tap(const std::string& path) {
    RunFor(2.5);
    kel::GameObject* go = kel::GameObject::Find(path);
    ASSERT_TRUE(go) << path;
    kel::Vector2 c = go->GetComponent<kel::RectTransform>()->ScreenRect().Center();
    engine->Input().QueueMouseMove(c);
    engine->Input().QueueMouseButton(0, true);
    Frames(1);
    engine->Input().QueueMouseButton(0, false);
    Frames(1);
  }
  nlohmann::json Toasts() const {
    const auto& r = RunReport::Get();
    return r.contains("toasts") ? r["toasts"] : nlohmann::json::array();
  }

  kel::EventSystem* events;
  std::unique_ptr<kel::PreferenceStore> store;
};

}  // namespace kelvora
