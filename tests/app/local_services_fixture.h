// Start-up in the real first scene with the stand-ins of the outside services as the game
// installs them, against a real server on 127.0.0.1.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "app/local_services.h"
#include "engine/input/input.h"
#include "engine/ui/event_system.h"
#include "sdk/nativeplugin/local_native_plugin.h"
#include "sdk/store/local_store.h"
#include "tests/game/services/startup_fixture.h"

namespace kelvora {

// Hears the platform events every behaviour hears.
struct AppEvents : kel::Behaviour {
  std::vector<std::string> seen;
  void OnApplicationPause(bool paused) override { seen.push_back(paused ? "pause" : "resume"); }
  void OnApplicationFocus(bool focused) override { seen.push_back(focused ? "focus" : "blur"); }
};

/// Start-up in the real first scene against a real server, with the stand-ins of the outside
/// services installed as the game installs them.
class LocalServicesTest : public StartupTest {
 protected:
  void SetUp() override {
    StartupTest::SetUp();
    events = &engine->AddSystem(std::make_unique<kel::EventSystem>());
  }

  // The stand-ins as the game installs them, with the test's settings; then start-up.
  void StartAndListen() {
    Settings::LoadText(settings.dump());
    InstallLocalServices(*engine, {.dataDir = data.Path(), .headless = true});
    Start();
    auto* go = kel::GameObject::Create("Listener");
    kel::DontDestroyOnLoad(go);
    listener = go->AddComponent<AppEvents>();
  }
  bool RunUntil(const std::function<bool()>& done, int maxFrames = 1200) {
    for (int i = 0; i < maxFrames && !done(); ++i) {
      engine->RunFrame();
      kel::WaitForNetworkActivity(1.0 / 60.0);
    }
    return done();
  }
  void PressBack() {
    engine->Input().QueueKey(kel::Key::Escape, true);
    Frames(1);
    engine->Input().QueueKey(kel::Key::Escape, false);
    Frames(2);
  }
  void PressGamepadBack() {
    engine->Input().QueueGamepadButton(kel::GamepadButton::East, true);
    Frames(1);
    engine->Input().QueueGamepadButton(kel::GamepadButton::East, false);
    Frames(2);
  }
  template <class T>
  T& Screen() {
    return *engine->GetSystem<T>();
  }
  static std::string Alert() {
    const auto& alert = kel::sdk::NativeDevice::Get().alert;
    return alert ? alert->message : "";
  }
  static std::string Scene() { return kel::SceneManager::GetActiveScene().name; }

  kel::EventSystem* events = nullptr;
  AppEvents* listener = nullptr;
};

}  // namespace kelvora
