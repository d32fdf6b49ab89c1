// kelvora: the game. Sets up the application's folders, log and preference store, creates
// the engine, loads the first scene and runs the frame loop.
#include <CLI/CLI.hpp>

#include <cstdlib>
#include <iostream>

#include "engine/app/application.h"
#include "engine/build_info.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/physics/physics.h"
#include "engine/prefs/prefs.h"
#include "engine/tween/tween.h"
#include "engine/ui/event_system.h"
#include "game/scenes/scene_list.h"

namespace {

struct Options {
  bool headless = false;
  long long frames = -1;
  std::string dataDir;
};

bool HasDisplay() {
  const char* x = std::getenv("DISPLAY");
  const char* w = std::getenv("WAYLAND_DISPLAY");
  return (x && *x) || (w && *w);
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Kelvora - a 3D car-stunt and mission driving game", "kelvora"};
  Options opt;
  cli.set_version_flag("--version", std::string("Kelvora ") + KELVORA_VERSION);
  cli.add_flag("--headless", opt.headless, "Run without a window (also when there is no display)");
  cli.add_option("--frames", opt.frames, "Stop after this many frames")->check(CLI::NonNegativeNumber);
  cli.add_option("--data-dir", opt.dataDir, "Folder for the player's data (default: XDG data home)");
  CLI11_PARSE(cli, argc, argv);

  bool headless = opt.headless || !HasDisplay();

  kel::ApplicationInfo info;
  info.productName = "Kelvora";
  info.identifier = "com.vantrel.kelvora";
  info.companyName = "Vantrel";
  info.persistentDataPath = opt.dataDir;
  info.assetsPath = KELVORA_ASSETS_DIR;
  kel::Application::Configure(info);
  const auto& dataDir = kel::Application::PersistentDataPath();
  kel::Log::OpenFile(dataDir / "kelvora.log");

  auto prefs = kel::PreferenceStore::Open(dataDir / "prefs.db");
  if (!prefs) {
    kel::Log::Error("APP: The preference store cannot be opened; the game keeps its state in memory");
    prefs = kel::PreferenceStore::OpenInMemory();
  }
  kel::PreferenceStore::SetCurrent(prefs.get());

  kel::EngineDef def;
  if (headless) def.clock = std::make_unique<kel::VirtualClock>(1.0 / 60.0);
  int exitCode = 0;
  {
    kel::Engine engine(std::move(def));
    engine.AddSystem(std::make_unique<kel::EventSystem>());
    engine.AddSystem(std::make_unique<kel::TweenSystem>());
    kel::PhysicsWorld::Install(engine);
    kelvora::RegisterScenes();
    engine.LoadSceneNow(0);
    engine.Run(opt.frames);
  }
  kel::PreferenceStore::SetCurrent(nullptr);
  return exitCode;
}
