// How the game is shown: a window with OpenGL drawing, sound and real input — or, headless,
// nothing at all (no video or GL is touched). Also the demo scene, screenshots and the
// benchmark run of the command line.
#pragma once

#include <memory>
#include <string>

#include "engine/render/render.h"

namespace CLI {
class App;
}
namespace kel {
class Engine;
class PreferenceStore;
class Window;
}

namespace kelvora {

struct DesktopOptions;

struct DisplayOptions {
  std::string scene;       // a scene to start in, by name ("demo"); empty: the first scene
  std::string screenshot;  // capture the last frame into this JPEG file, then quit
  bool benchmark = false;
  bool benchmarkLevel = false;  // --benchmark level: the stunt level instead of the demo scene
  int maxFps = 60;  // frame cap; 0: none
  int width = 1280, height = 720;
  bool fullscreen = false;
  bool sizeGiven = false, fullscreenGiven = false;  // on the command line: over the remembered ones
  bool vsync = true;
  bool maxFpsGiven = false, vsyncGiven = false;  // on the command line: over the options page's
  kel::RenderQuality quality;  // from the "Render" settings (Display::SetRenderQuality)
};

/// Adds --scene, --screenshot, --benchmark, --max-fps, --size, --fullscreen, --no-vsync.
void AddDisplayOptions(CLI::App& cli, DisplayOptions& options);

/// The window's place, size and full-screen state as the run leaves them (display.cc).
struct WindowMemory;

class Display {
 public:
  ~Display();
  /// How much the renderer draws; set before Run.
  void SetRenderQuality(const kel::RenderQuality& quality) { options_.quality = quality; }
  /// Puts the window where, as big and as full-screen as the last run left it (what the command
  /// line gives wins); nothing headless or for the benchmark.
  void RestorePlacement(const kel::PreferenceStore& prefs);
  /// Remembers the window's last place and size out of full screen, and full screen itself.
  void SavePlacement(kel::PreferenceStore& prefs) const;
  /// True when the game runs on the null backends.
  bool Headless() const { return !window_; }
  /// The options this run starts with: the stored ones (the options page's), each not stored
  /// taken from the settings and the command line, and what the command line gave explicitly
  /// over them.
  DesktopOptions StartOptions(const kel::PreferenceStore& prefs) const;
  /// Registers the demo scene and adds the platform, render and audio systems.
  void Install(kel::Engine& engine);
  /// Loads the start scene and runs `frames` frames (all when negative), or the screenshot or
  /// benchmark run. Returns the process's exit code.
  int Run(kel::Engine& engine, long long frames);

 private:
  friend std::unique_ptr<Display> OpenDisplay(const DisplayOptions&, bool);
  DesktopOptions OptionsFallback() const;
  int RunScreenshot(kel::Engine& engine, long long frames);
  int RunBenchmark(kel::Engine& engine, long long frames);
  DisplayOptions options_;
  std::unique_ptr<kel::Window> window_;
  std::shared_ptr<WindowMemory> remembered_;  // kept current by a system of the run
};

/// Empty when `name` is in the running engine's build list (with the demo scene); otherwise the
/// refusal of `flag`, listing the scenes there are.
std::string CheckSceneName(const std::string& flag, const std::string& name);

/// Opens the window unless `headless` (or no window can be opened). Call before the engine is
/// made: the window must outlive it.
std::unique_ptr<Display> OpenDisplay(const DisplayOptions& options, bool headless);

}  // namespace kelvora
