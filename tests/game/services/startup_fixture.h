// A whole start-up against a real server on 127.0.0.1: the real first scene and its settings,
// packaged documents in a temporary assets folder, a real preference store.
#pragma once

#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/net/net.h"
#include "engine/prefs/prefs.h"
#include "game/scenes/scene_list.h"
#include "game/services/run_report.h"
#include "game/services/settings.h"
#include "tests/support/engine_fixture.h"
#include "tests/support/loopback/loopback_server.h"
#include "tests/support/temp_dir.h"

namespace kelvora {

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

class StartupTest : public kel::test::EngineTest {
 protected:
  void SetUp() override {
    WriteText(assets / "CommonData.txt", R"({"MoreGames": "packaged.more"})");
    WriteText(assets / "BaseData.txt", R"({"version": {"armv7": "packaged"}, "exitPageAdType": 2})");
    kel::Application::Configure({.version = "1.2.0",
                                 .identifier = "com.vantrel.kelvora",
                                 .productName = "Kelvora",
                                 .companyName = "Vantrel",
                                 .persistentDataPath = data.Path(),
                                 .assetsPath = assets.Path()});
    kel::Application::SetInternetReachability(kel::NetworkReachability::ReachableViaLocalAreaNetwork);
    store = kel::PreferenceStore::Open(data / "prefs.db");
    kel::PreferenceStore::SetCurrent(store.get());
    server.Serve("/probe", "OK");
    server.Serve("/time", "05-01-2027#07:08:09");
    server.Serve("/config/CommonData", R"({"MoreGames": "server.more"})");
    server.Serve("/config/BaseData", R"({"version": {"armv7": "1.2.0"}, "InterstitialAds": [2, 3],
        "VideoAds": [2, 3], "RewardVideoAds": [1], "AdsDelay": {"AdToAdDelay": 12.5}, "exitPageAdType": 1})");
    server.Serve("/gamedownload/installcount.php", "OK");
    settings = {{"PluginManager",
                 {{"CommonDataURL", server.Url("/config/CommonData")},
                  {"BaseDataURL", server.Url("/config/BaseData")},
                  {"timeServiceURL", server.Url("/time")}}},
                {"InternetHandler", {{"probeURL", server.Url("/probe")}}},
                {"TrackInstallsHandler", {{"TrackServer", server.Url("")}}}};
    RegisterScenes();
    kel::SceneManager::SceneLoaded().Add([this](const kel::Scene& s) { loaded.push_back(s.name); });
  }

  /// An address on 127.0.0.1 where nothing answers.
  static std::string Unreachable(const std::string& path) {
    return "http://127.0.0.1:" + std::to_string(kel::test::LoopbackServer::ClosedPort()) + path;
  }

  /// Loads the first scene with the settings as they stand.
  void Start() {
    Settings::LoadText(settings.dump());
    engine->LoadSceneNow(kSampleScene);
  }

  /// Runs frames (giving the network its real time between them) until `scene` is active.
  bool RunUntilScene(const std::string& scene, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames && kel::SceneManager::GetActiveScene().name != scene; ++i) {
      engine->RunFrame();
      kel::WaitForNetworkActivity(1.0 / 60.0);
    }
    return kel::SceneManager::GetActiveScene().name == scene;
  }

  /// The same until the run report has `key` (the time routine, for one, runs beside the
  /// documents and may end after the menu has loaded).
  bool RunUntilReported(const std::string& key, int maxFrames = 3000) {
    for (int i = 0; i < maxFrames && !RunReport::Get().contains(key); ++i) {
      engine->RunFrame();
      kel::WaitForNetworkActivity(1.0 / 60.0);
    }
    return RunReport::Get().contains(key);
  }

  kel::test::TempDir data, assets;
  kel::test::LoopbackServer server;
  std::unique_ptr<kel::PreferenceStore> store;
  nlohmann::json settings;
  std::vector<std::string> loaded;
};

}  // namespace kelvora
