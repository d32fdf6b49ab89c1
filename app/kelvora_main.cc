// kelvora: the game. Sets up the application's folders, log and preference store, creates
// the engine, loads the first scene and runs the frame loop.
#include <CLI/CLI.hpp>

#include <chrono>
#include <cstdlib>
#include <iostream>

#include "app/display.h"
#include "engine/app/application.h"
#include "app/build_info.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/net/network_pacing.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tween.h"
#include "engine/ui/event_system.h"
#include "app/local_services.h"
#include "app/quit_signals.h"
#include "sdk/analytics/analytics_services.h"
#include "sdk/social/facebook_sdk.h"
#include "game/scenes/scene_list.h"
#include "game/services/run_report.h"
#include "game/services/settings.h"

namespace {

struct Options {
  bool headless = false;
  long long frames = -1;
  std::string dataDir;
  std::vector<std::string> settingsFiles;
  std::vector<std::string> settingOverrides;
  std::string reportFile;
  std::string untilScene;
};

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

// The settings: the packaged file, the user's file, then the command line's files and values.
void LoadSettings(const Options& opt) {
  std::vector<std::filesystem::path> files = {std::filesystem::path(KELVORA_ASSETS_DIR) / "settings.json"};
  if (auto user = kelvora::Settings::UserFile(); !user.empty()) files.push_back(user);
  for (auto& f : opt.settingsFiles) files.push_back(f);
  kelvora::Settings::Load(files, opt.settingOverrides);

  std::string reach = kelvora::Settings::GetString("Device.internetReachability", "auto");
  if (reach == "none") kel::Application::SetInternetReachability(kel::NetworkReachability::NotReachable);
  if (reach == "lan") kel::Application::SetInternetReachability(kel::NetworkReachability::ReachableViaLocalAreaNetwork);
  if (reach == "carrier")
    kel::Application::SetInternetReachability(kel::NetworkReachability::ReachableViaCarrierDataNetwork);
}

// Events each analytics service has received this run, by the name of its journal file.
nlohmann::json AnalyticsEventCounts() {
  using namespace kel::sdk;
  return {{"firebase", FirebaseAnalytics::Get().Journal().Count()},
          {"facebook", FacebookSdk::Get().Journal().Count()},
          {"host_analytics", HostAnalytics::Get().Journal().Count()},
          {"gameanalytics", GameAnalytics::Get().Journal().Count()},
          {"appsflyer", AppsFlyer::Get().Journal().Count()}};
}

}  // namespace

int main(int argc, char** argv) {
  auto processStart = std::chrono::steady_clock::now();
  // Before any thread starts, so that only the quit thread hears these signals.
  kelvora::QuitOnSignals::BlockSignals();
  CLI::App cli{"Kelvora - a 3D car-stunt and mission driving game", "kelvora"};
  Options opt;
  cli.set_version_flag("--version", std::string("Kelvora ") + KELVORA_VERSION);
  cli.add_flag("--headless", opt.headless, "Run without a window (also when there is no display)");
  cli.add_option("--frames", opt.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
  cli.add_option("--data-dir", opt.dataDir, "Folder for the player's data (default: XDG data home)");
  kelvora::DisplayOptions displayOptions;
  kelvora::AddDisplayOptions(cli, displayOptions);
  cli.add_option("--settings", opt.settingsFiles, "Extra settings file (JSON), read after the packaged and user ones");
  cli.add_option("--set", opt.settingOverrides, "One setting, Key.Path=value (e.g. PluginManager.NextScene=Menu)");
  cli.add_option("--report", opt.reportFile, "Write a JSON report of the run to this file (kept current at each scene load, final at exit)");
  cli.add_option("--until-scene", opt.untilScene, "Stop once this scene has loaded");
  CLI11_PARSE(cli, argc, argv);

  bool headless = opt.headless || !HasDisplay();

  kel::ApplicationInfo info;
  info.version = KELVORA_VERSION;
  info.productName = "Kelvora";
  info.identifier = "com.vantrel.kelvora";
  info.companyName = "Vantrel";
  info.persistentDataPath = opt.dataDir;
  info.assetsPath = KELVORA_ASSETS_DIR;
  kel::Application::Configure(info);
  if (kel::Application::PersistentDataPath().empty()) {
    std::cerr << "kelvora: no folder for the player's data: this account has no home folder and neither HOME nor "
                 "XDG_DATA_HOME is set; set one of them or pass --data-dir DIR\n";
    return 2;
  }
  LoadSettings(opt);
  const auto& dataDir = kel::Application::PersistentDataPath();
  kel::Log::OpenFile(dataDir / "kelvora.log");

  auto prefs = kel::PreferenceStore::Open(dataDir / "prefs.db");
  if (!prefs) {
    kel::Log::Error("APP: The preference store cannot be opened; the game keeps its state in memory");
    prefs = kel::PreferenceStore::OpenInMemory();
  }
  kel::PreferenceStore::SetCurrent(prefs.get());

  auto display = kelvora::OpenDisplay(displayOptions, headless);  // outlives the engine
  headless = display->Headless();

  kel::EngineDef def;
  if (headless) def.clock = std::make_unique<kel::VirtualClock>(1.0 / 60.0);
  int exitCode = 0;
  {
    kel::Engine engine(std::move(def));
    auto& events = engine.AddSystem(std::make_unique<kel::EventSystem>());
    engine.AddSystem(std::make_unique<kel::TweenSystem>());
    kel::PhysicsWorld::Install(engine);
    kelvora::InstallLocalServices(engine, {.dataDir = dataDir, .headless = headless, .answerAlerts = headless});
    // Headless frames take no real time; the network must not fall behind them.
    if (headless) engine.AddSystem(std::make_unique<kel::NetworkPacing>(1.0 / 60.0));
    kelvora::RunReport::Begin(processStart);
    auto writeReport = [&opt, &events, &engine, headless] {
      kelvora::RunReport::Set("headless", headless);
      kelvora::RunReport::Set("analyticsEvents", AnalyticsEventCounts());
      kelvora::RunReport::Set("clicks", events.ClickLog());
      kelvora::RunReport::Set("storeVisits", kelvora::StoreVisits());
      kelvora::RunReport::Set("browserVisits", kelvora::BrowserVisits(engine));
      return kelvora::RunReport::Write(opt.reportFile);
    };
    kel::SceneManager::SceneLoaded().Add([&engine, &opt, writeReport](const kel::Scene& scene) {
      // The report on disk is kept current, so a run that is stopped from outside still has one.
      if (!opt.reportFile.empty()) writeReport();
      if (scene.name == opt.untilScene) engine.Quit();
    });
    kelvora::RegisterScenes();
    {
      // Ctrl-C and SIGTERM quit as the window's close button does.
      kelvora::QuitOnSignals signals(engine);
      exitCode = display->Run(engine, opt.frames);
    }
    if (!opt.reportFile.empty() && !writeReport()) exitCode = 1;
  }
  kelvora::UninstallLocalServices();
  kel::PreferenceStore::SetCurrent(nullptr);
  return exitCode;
}
