// Two whole start-ups in one process, each on its own engine, with nothing reset between them
// by hand: the second goes exactly as the first.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "engine/app/application.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/net/net.h"
#include "engine/prefs/prefs.h"
#include "game/scenes/scene_list.h"
#include "game/services/plugin_manager.h"
#include "game/services/run_report.h"
#include "game/services/settings.h"
#include "sdk/mediation/local_mediation.h"
#include "sdk/nativeplugin/local_native_plugin.h"
#include "tests/support/loopback/loopback_server.h"
#include "tests/support/temp_dir.h"

namespace kelvora {
namespace {

struct StartUp {
  // The scenes loaded, in order. (Not their frames: a request the worker answers before the
  // frame that made it looks again saves a frame, however the process stands.)
  std::vector<std::string> scenes;
  std::vector<std::string> log;     // every line, the run's own folder written as "<data>"
  nlohmann::json documents;         // the run report's account of the two documents
  std::vector<std::string> channels;  // what the native stand-in was asked to set up
  int interstitialLoads = 0;
  bool online = true;
  bool operator==(const StartUp&) const = default;
};

void Replace(std::string& text, const std::string& what, const std::string& with) {
  for (std::size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + with.size()))
    text.replace(at, what.size(), with);
}

// An offline start from the first scene to the menu, as the executable does it.
StartUp RunStartUp() {
  kel::test::TempDir data, assets;
  std::ofstream(assets / "CommonData.txt") << R"({"MoreGames": "packaged.more"})";
  std::ofstream(assets / "BaseData.txt") << R"({"version": {"armv7": "1.2.0"}, "exitPageAdType": 2})";
  auto store = kel::PreferenceStore::Open(data / "prefs.db");
  kel::LogCapture log;
  StartUp seen;
  {
    kel::Engine engine({.clock = std::make_unique<kel::VirtualClock>(1.0 / 60.0)});
    kel::Random::InitState(1);  // the run's random choices, made alike
    kel::Application::Configure({.version = "1.2.0",
                                 .identifier = "com.vantrel.kelvora",
                                 .productName = "Kelvora",
                                 .persistentDataPath = data.Path(),
                                 .assetsPath = assets.Path()});
    kel::Application::SetInternetReachability(kel::NetworkReachability::NotReachable);
    kel::sdk::LocalNativePlugin::Register();
    auto& mediation = engine.AddSystem(std::make_unique<kel::sdk::LocalMediation>());
    kel::sdk::Mediation::SetInstance(&mediation);
    kel::PreferenceStore::SetCurrent(store.get());
    const std::string closed = "http://127.0.0.1:" + std::to_string(kel::test::LoopbackServer::ClosedPort());
    Settings::LoadText(nlohmann::json{{"InternetHandler", {{"probeURL", closed + "/probe"}}}}.dump());
    RegisterScenes();
    kel::SceneManager::SceneLoaded().Add([&seen](const kel::Scene& s) {
      seen.scenes.push_back(s.name);
    });
    engine.LoadSceneNow(kSampleScene);
    for (int i = 0; i < 2000 && kel::SceneManager::GetActiveScene().name != "Menu"; ++i) {
      engine.RunFrame();
      // Every request is answered before the next frame.
      while (kel::NetworkTransfersInFlight() > 0) kel::WaitForNetworkActivity(1.0);
    }
    seen.online = PluginManager::Instance && PluginManager::Instance->isInternetAvailable;
    seen.documents = RunReport::Get().value("documents", nlohmann::json());
    seen.channels = kel::sdk::NativeDevice::Get().channels;
    seen.interstitialLoads = mediation.InterstitialLoads();
  }
  for (const auto& line : log.lines) {
    std::string text = line.text;
    Replace(text, data.Path().string(), "<data>");
    Replace(text, assets.Path().string(), "<assets>");
    seen.log.push_back(text);
  }
  return seen;
}

TEST(ProcessStateTest, ASecondStartUpInTheSameProcessGoesAsTheFirst) {
  kel::Log::SetStderr(false);
  const StartUp first = RunStartUp();
  const StartUp second = RunStartUp();

  kel::Log::SetStderr(true);
  ASSERT_FALSE(first.scenes.empty());
  EXPECT_EQ(first.scenes.back(), "Menu");
  EXPECT_FALSE(first.online);
  EXPECT_EQ(first.documents["BaseData"]["source"], "packaged");
  EXPECT_EQ(first.scenes, second.scenes);
  EXPECT_EQ(first.log, second.log);
  EXPECT_EQ(first.documents, second.documents);
  EXPECT_EQ(first.channels, second.channels);
  EXPECT_EQ(first.interstitialLoads, second.interstitialLoads);
}

}  // namespace
}  // namespace kelvora
