// kelvora: the game. Sets up the application's folders, log and preference store, creates
// the engine, loads the first scene and runs the frame loop.
#include <CLI/CLI.hpp>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <random>
#include <thread>

#include "app/command_line.h"
#include "app/display.h"
#include "app/install_layout.h"
#include "engine/app/application.h"
#include "app/build_info.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/net/network_pacing.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tween.h"
#include "engine/ui/event_system.h"
#include "app/local_services.h"
#include "app/quit_signals.h"
#include "app/screenshot_key.h"
#include "sdk/analytics/analytics_services.h"
#include "sdk/social/facebook_sdk.h"
#include "game/autoplay/autoplay.h"
#include "game/options/control_bindings.h"
#include "game/options/desktop_options.h"
#include "game/scenes/scene_list.h"
#include "game/services/run_report.h"
#include "game/services/settings.h"

namespace {

struct Options {
  bool headless = false;
  bool verbose = false;
  long long frames = -1;
  std::string dataDir;
  std::vector<std::string> settingsFiles;
  std::vector<std::string> settingOverrides;
  std::string reportFile;
  std::string untilScene;
  std::string autoplay;
  int levels = 1;
  std::optional<std::uint32_t> seed;
};

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

// The settings: the packaged file, the user's file, then the command line's files and values.
void LoadSettings(const Options& opt) {
  std::vector<std::filesystem::path> files = {kelvora::AssetsFolder() / "settings.json"};
  if (auto user = kelvora::Settings::UserFile(); !user.empty()) files.push_back(user);
  for (auto& f : opt.settingsFiles) files.push_back(f);
  kelvora::Settings::Load(files, opt.settingOverrides);

  std::string reach = kelvora::Settings::GetString("Device.internetReachability", "auto");
  if (reach == "none") kel::Application::SetInternetReachability(kel::NetworkReachability::NotReachable);
  if (reach == "lan") kel::Application::SetInternetReachability(kel::NetworkReachability::ReachableViaLocalAreaNetwork);
  if (reach == "carrier")
    kel::Application::SetInternetReachability(kel::NetworkReachability::ReachableViaCarrierDataNetwork);
}

// How much the renderer draws: the "Render" settings.
kel::RenderQuality RenderQualityFromSettings() {
  using S = kelvora::Settings;
  kel::RenderQuality q;
  q.shadows = S::GetBool("Render.shadows", q.shadows);
  // Out-of-range values are held to the nearest one that works.
  q.shadowResolution = static_cast<int>(std::clamp(S::GetNumber("Render.shadowResolution", q.shadowResolution), 256.0, 4096.0));
  q.drawDistance = static_cast<float>(std::clamp(S::GetNumber("Render.drawDistance", q.drawDistance), 10.0, 100000.0));
  q.renderScale = static_cast<float>(std::clamp(S::GetNumber("Render.renderScale", q.renderScale), 0.25, 1.0));
  return q;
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

// When the player first sees something: the first frame shown, and the first frame of the menu
// (its pages laid out and answering taps), in milliseconds from the start of main, kept in the
// run report's "launch" entry. A frame has been shown when the next one begins.
class LaunchTimes : public kel::System {
 public:
  explicit LaunchTimes(std::chrono::steady_clock::time_point start) : start_(start) {}
  void PollEvents(const kel::FrameTime&) override {
    ++frames_;
    if (frames_ == 2) Stamp("firstFrameMs");
    bool inMenu = kel::SceneManager::GetActiveScene().name == "Menu";
    if (inMenu && !menuSeen_) {
      menuSeen_ = true;  // built at the end of the last frame; this frame draws it
    } else if (inMenu && !menuStamped_) {
      menuStamped_ = true;
      Stamp("menuFirstFrameMs");
    }
  }

 private:
  void Stamp(const char* key) {
    double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start_).count();
    kelvora::RunReport::SetIn("launch", key, ms);
  }
  std::chrono::steady_clock::time_point start_;
  long long frames_ = 0;
  bool menuSeen_ = false, menuStamped_ = false;
};

}  // namespace

int main(int argc, char** argv) {
  auto processStart = std::chrono::steady_clock::now();
  // Before any thread starts, so that only the quit thread hears these signals.
  kelvora::QuitOnSignals::BlockSignals();
  CLI::App cli{"Kelvora - a 3D car-stunt and mission driving game", "kelvora"};
  Options opt;
  cli.set_version_flag("--version", std::string("Kelvora ") + KELVORA_VERSION);
  cli.add_flag("--verbose", opt.verbose, "Show the log's information lines on the terminal too (they are always in kelvora.log)");
  cli.add_flag("--headless", opt.headless, "Run without a window (also when there is no display)");
  cli.add_option("--frames", opt.frames, "Stop after this many frames (default: play until closed)")
      ->type_name("N")
      ->check(kelvora::WholeNumber(0));
  cli.add_option("--data-dir", opt.dataDir, "Folder for the player's data (default: $XDG_DATA_HOME/Kelvora)")->type_name("DIR");
  kelvora::DisplayOptions displayOptions;
  kelvora::AddDisplayOptions(cli, displayOptions);
  cli.add_option("--settings", opt.settingsFiles, "Extra settings file (JSON), read after the packaged and user ones")
      ->type_name("FILE")
      ->check(kelvora::ExistingFileNamed("settings file"));
  cli.add_option("--set", opt.settingOverrides, "One setting, Key.Path=value (e.g. PluginManager.NextScene=Menu)")
      ->type_name("KEY=VALUE")
      ->check([](const std::string& v) {
        return v.find('=') != std::string::npos ? std::string() : "wants Key.Path=value, not '" + v + "'";
      });
  cli.add_option("--report", opt.reportFile, "Write a JSON report of the run to this file (kept current at each scene load, final at exit)")
      ->type_name("FILE")
      ->check(kelvora::FileInExistingFolder("report"));
  cli.add_option("--until-scene", opt.untilScene, "Stop once this scene has loaded")->type_name("SCENE");
  cli.add_option("--seed", opt.seed, "Seed the game's random draws, to play a run again exactly (the report gives each run's seed)")
      ->type_name("N");
  kelvora::AutoplayRegistry autoplayModes;
  kelvora::RegisterAutoplayModes(autoplayModes);
  std::string modeList = "all";
  for (const auto& name : autoplayModes.Names()) modeList += ", " + name;
  cli.add_option("--autoplay", opt.autoplay, "Let the built-in player play MODE (" + modeList + ") and quit")
      ->type_name("MODE")
      ->check([&autoplayModes, modeList](const std::string& v) {
        auto names = autoplayModes.Names();
        return v == "all" || std::find(names.begin(), names.end(), v) != names.end()
                   ? std::string()
                   : "no autoplay mode '" + v + "'; the modes are " + modeList;
      });
  cli.add_option("--levels", opt.levels, "Levels the stunt, avatar and task autoplays play in a row (default: 1)")
      ->type_name("N")
      ->check(kelvora::WholeNumber(1, 1000))
      ->needs("--autoplay");
  if (auto code = kelvora::ParseCommandLine(cli, argc, argv)) return *code;
  // The terminal shows what a player needs: warnings and errors. kelvora.log keeps every line.
  if (!opt.verbose) kel::Log::SetStderrLevel(kel::LogLevel::Warning);

  bool headless = opt.headless || !HasDisplay();
  // A run with no window and nothing to end it would spin a virtual clock for ever in silence.
  if (headless && opt.frames < 0 && opt.untilScene.empty() && opt.autoplay.empty() && displayOptions.screenshot.empty() &&
      !displayOptions.benchmark) {
    std::printf("kelvora: no display and no bound (--frames, --until-scene or --autoplay): playing the autoplay of every mode (%s)\n",
                modeList.substr(5).c_str());
    opt.autoplay = "all";
  }

  kel::ApplicationInfo info;
  info.version = KELVORA_VERSION;
  info.productName = "Kelvora";
  info.identifier = "com.vantrel.kelvora";
  info.companyName = "Vantrel";
  info.persistentDataPath = opt.dataDir;
  info.assetsPath = kelvora::AssetsFolder();
  kel::Application::Configure(info);
  if (kel::Application::PersistentDataPath().empty()) {
    std::cerr << "kelvora: no folder for the player's data: this account has no home folder and neither HOME nor "
                 "XDG_DATA_HOME is set; set one of them or pass --data-dir DIR\n";
    return 2;
  }
  const auto& dataDir = kel::Application::PersistentDataPath();
  // The window opens (the longest wait before the first frame) while a helper thread reads the
  // settings and opens the log and the preference store. Nothing of the window's needs them.
  std::unique_ptr<kel::PreferenceStore> prefs;
  // The level benchmark plays on a store of its own in memory: every run starts alike, and the
  // player's cash and vehicles are not touched.
  const bool ownStore = displayOptions.benchmarkLevel;
  std::thread prepare([&opt, &dataDir, &prefs, ownStore] {
    LoadSettings(opt);
    kel::Log::OpenFile(dataDir / "kelvora.log");
    kel::Log::Info("APP: Packaged files in " + kel::Application::AssetsPath().string());
    prefs = ownStore ? kel::PreferenceStore::OpenInMemory() : kel::PreferenceStore::Open(dataDir / "prefs.db");
    if (!prefs) {
      kel::Log::Error("APP: The preference store cannot be opened; the game keeps its state in memory");
      prefs = kel::PreferenceStore::OpenInMemory();
    }
  });
  auto display = kelvora::OpenDisplay(displayOptions, headless);  // outlives the engine
  prepare.join();
  kel::PreferenceStore::SetCurrent(prefs.get());
  display->RestorePlacement(*prefs);
  display->SetRenderQuality(RenderQualityFromSettings());
  headless = display->Headless();

  kel::EngineDef def;
  // The level benchmark's run steps by frames too, so that every run draws the same views.
  if (headless || displayOptions.benchmarkLevel) def.clock = std::make_unique<kel::VirtualClock>(1.0 / 60.0);
  int exitCode = 0;
  {
    kel::Engine engine(std::move(def));
    // The level benchmark plays the same run each time (its theme, its damage) unless told.
    const std::uint32_t seed = opt.seed ? *opt.seed : displayOptions.benchmarkLevel ? 1u : std::random_device{}();
    kel::Random::InitState(seed);
    auto& events = engine.AddSystem(std::make_unique<kel::EventSystem>());
    engine.AddSystem(std::make_unique<kel::TweenSystem>());
    kel::PhysicsWorld::Install(engine);
    kelvora::InstallLocalServices(engine, {.dataDir = dataDir, .headless = headless, .answerAlerts = headless});
    if (!headless) engine.AddSystem(std::make_unique<kelvora::ScreenshotKey>(kelvora::ScreenshotFolder()));
    // Headless frames take no real time; the network must not fall behind them.
    if (headless) engine.AddSystem(std::make_unique<kel::NetworkPacing>(1.0 / 60.0));
    kelvora::RunReport::Begin(processStart);
    engine.AddSystem(std::make_unique<LaunchTimes>(processStart));
    auto writeReport = [&opt, &events, &engine, headless, seed] {
      kelvora::RunReport::Set("headless", headless);
      kelvora::RunReport::Set("seed", seed);
      kelvora::RunReport::Set("analyticsEvents", AnalyticsEventCounts());
      kelvora::RunReport::Set("clicks", events.ClickLog());
      kelvora::RunReport::Set("storeVisits", kelvora::StoreVisits());
      kelvora::RunReport::Set("browserVisits", kelvora::BrowserVisits(engine));
      return kelvora::RunReport::Write(opt.reportFile);
    };
    kelvora::AutoplayOutcome autoplay;
    bool autoplayStarted = false;
    kel::SceneManager::SceneLoaded().Add([&](const kel::Scene& scene) {
      // The report on disk is kept current, so a run that is stopped from outside still has one.
      if (!opt.reportFile.empty()) writeReport();
      if (scene.name == opt.untilScene) engine.Quit();
      if (!opt.autoplay.empty() && !autoplayStarted) {
        autoplayStarted = true;
        std::vector<std::unique_ptr<kelvora::AutoplayMode>> modes;
        for (const auto& name : autoplayModes.Names())
          if (opt.autoplay == "all" || opt.autoplay == name) modes.push_back(autoplayModes.Make(name));
        kelvora::AutoplayDriver::Create(std::move(modes), &autoplay)->levels = opt.levels;
      }
    });
    kelvora::RegisterScenes();
    for (auto [flag, name] : {std::pair{"--scene", displayOptions.scene}, std::pair{"--until-scene", opt.untilScene}}) {
      if (name.empty()) continue;
      if (auto error = kelvora::CheckSceneName(flag, name); !error.empty()) {
        std::cerr << "kelvora: " << error << "\n";
        return 2;
      }
    }
    {
      // Ctrl-C and SIGTERM quit as the window's close button does.
      kelvora::QuitOnSignals signals(engine);
      display->Install(engine);
      // The player's options and keys, as the options page left them; the benchmark draws as the
      // settings say, whatever the page chose, so every run of it draws the same way.
      if (!displayOptions.benchmark) kelvora::ApplyDesktopOptions(engine, display->StartOptions(*prefs), false);
      kelvora::ControlBindings::Load(*prefs, engine.Input().Bindings());
      exitCode = display->Run(engine, opt.frames);
    }
    display->SavePlacement(*prefs);
    if (!opt.autoplay.empty()) {
      for (const auto& line : autoplay.summary) std::printf("autoplay %s\n", line.c_str());
      if (!autoplay.finished) std::printf("autoplay: stopped before the end\n");
      else if (autoplay.ok) std::printf("autoplay: all modes played\n");
      else std::printf("autoplay: FAILED (see the report and the log; --seed %u plays the same run)\n", seed);
      if (exitCode == 0 && autoplay.finished && !autoplay.ok) exitCode = 1;
    }
    if (!opt.reportFile.empty() && !writeReport()) exitCode = 1;
  }
  // The engine took the identity, settings and store installed above and forgot them with it.
  return exitCode;
}
