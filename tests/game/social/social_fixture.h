// The social pages over a small hub: the hub (no start-up), the native toast, the social
// wrapper with the social stand-in keeping its answer files in a temp folder, and a second
// scene that the test fills with the page under test. The login page's next scene is "Next".
#pragma once

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/prefs/prefs.h"
#include "engine/ui/ui.h"
#include "game/analytics/service_handlers_vantrel.h"
#include "game/native/vantrel_lib_handler_vantrel.h"
#include "game/services/plugin_manager.h"
#include "game/social/login_handler.h"
#include "sdk/nativeplugin/local_native_plugin.h"
#include "sdk/social/facebook_sdk.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/temp_dir.h"

namespace kelvora {

class SocialTest : public kel::test::EngineTest {
 protected:
  SocialTest() {
    kel::sdk::LocalNativePlugin::Register();
    kel::sdk::FacebookSdk::Get().Reset(dir.Path());
    store = kel::PreferenceStore::OpenInMemory();
    kel::PreferenceStore::SetCurrent(store.get());
    kel::SceneManager::AddToBuild("Next", [] { kel::GameObject::Create("NextSceneMarker"); });
  }

  // The hub's scene, then `buildPage`'s scene with the login service in it.
  template <class BuildPage>
  void Open(BuildPage buildPage, bool online = true) {
    LoadScene("SampleScene", [this, online] {
      auto* go = kel::GameObject::Create("PluginManager");
      hub = go->AddComponent<PluginManager>();
      hub->SetEnabled(false);  // no start-up: only its services are used
      hub->isInternetAvailable = online;
      hub->NextScene = "Next";
      go->AddComponent<VantrelLibHandler_Vantrel>();
      go->AddComponent<FacebookHandler_Vantrel>();
    });
    Frames(1);
    LoadScene("Page", [this, buildPage] {
      login = kel::GameObject::Create("LoginHandler")->AddComponent<LoginHandler>();
      buildPage();
    });
    Frames(1);
  }

  void WriteFile(const std::string& name, const std::string& text) {
    std::filesystem::create_directories(dir.Path() / "social");
    std::ofstream(dir.Path() / "social" / name, std::ios::binary) << text;
  }
  std::string ActiveScene() const { return kel::SceneManager::GetActiveScene().name; }
  const std::vector<std::string>& Toasts() const { return kel::sdk::NativeDevice::Get().toasts; }
  kel::sdk::FacebookSdk& Social() { return kel::sdk::FacebookSdk::Get(); }

  kel::test::TempDir dir;
  std::unique_ptr<kel::PreferenceStore> store;
  PluginManager* hub = nullptr;
  LoginHandler* login = nullptr;
};

}  // namespace kelvora
