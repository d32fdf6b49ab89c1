// Windowed and headless runs, screenshots and the render benchmark.
#include "app/display.h"

#include <sys/resource.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/command_line.h"
#include "app/demo_scene.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/window.h"
#include "engine/prefs/prefs.h"
#include "engine/render/render.h"
#include "game/autoplay/autoplay.h"
#include "game/autoplay/stunt_autoplay.h"
#include "game/gameplay/enter_exit_car.h"
#include "game/options/desktop_options.h"
#include "game/scenes/scene_list.h"

namespace kelvora {
namespace {

// The window's place between runs: the desktop options' keys (game/options/desktop_options.h).
constexpr int kMinWindowSide = 320, kMaxWindowSide = 16384;

// RunBenchmark uses these two counts for the scene and for its printed description. The help text
// of --benchmark spells out 60 and 200 by itself and has to be kept in step.
constexpr int kBenchmarkVehicles = 60;
constexpr int kBenchmarkStatics = 200;
// The benchmark's camera circles 8 degrees a second at 60 frames per second, by frames.
constexpr float kBenchmarkOrbitDegreesPerFrame = 8.f / 60.f;
// The longest the level benchmark's run may take, in frames of 1/60 s.
constexpr long long kBenchmarkRunFrames = 60 * 240;

// The renderer's figures over the measured frames: mean and most of each.
struct StatsOverRun {
  struct Figure {
    double total = 0;
    int most = 0;
    void Add(int v) {
      total += v;
      most = std::max(most, v);
    }
  };
  // All six share the one frame count below, so they must be added to together, once a frame,
  // through Add.
  Figure objects, triangles, drawCalls, programs, textures, uiVertices;
  long long frames = 0;
  void Add(const kel::RenderStats& s) {
    objects.Add(s.objects);
    triangles.Add(s.triangles);
    drawCalls.Add(s.drawCalls);
    programs.Add(s.programChanges);
    textures.Add(s.textureChanges);
    uiVertices.Add(s.uiVertices);
    ++frames;
  }
  void Print() const {
    // With no frames measured the mean is 0 rather than a division by zero.
    auto mean = [&](const Figure& f) { return frames > 0 ? f.total / static_cast<double>(frames) : 0.0; };
    std::printf("drawn per frame (mean / most): %.0f / %d objects, %.0f / %d triangles, %.1f / %d draw calls, %.1f / %d program "
                "changes, %.1f / %d texture binds, %.0f / %d page vertices\n",
                mean(objects), objects.most, mean(triangles), triangles.most, mean(drawCalls), drawCalls.most, mean(programs),
                programs.most, mean(textures), textures.most, mean(uiVertices), uiVertices.most);
  }
};

// Takes the list by value because it sorts it: RunBenchmark later splits the same times by frame
// order. An empty list gives 0.
double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  // Rounds to the nearest place in the sorted list. For 600 values, q = 0.99 gives 0.99 * 599 +
  // 0.5 = 593.51, so index 593; q = 1 gives 599, the largest.
  auto i = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

// Whether this machine has anything to play sound on: a sound card or a sound server's socket.
// Without one, the sound library is pointed at its silent output instead of trying each of its
// drivers and complaining on the terminal about every one.
bool HasSoundOutput() {
  namespace fs = std::filesystem;
  std::error_code ec;
  // Either variable counts merely by being set, so a driver the user chose is left in force.
  if (std::getenv("SDL_AUDIODRIVER") || std::getenv("PULSE_SERVER")) return true;
  // If the folder is missing, ec is set and the loop does not run. Stepping with increment(ec)
  // keeps a failure part way from throwing.
  for (fs::directory_iterator it("/dev/snd", ec), end; !ec && it != end; it.increment(ec))
    if (it->path().filename().string().starts_with("pcm")) return true;
  if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
    fs::path dir(runtime);
    for (const char* socket : {"pulse/native", "pipewire-0"})
      if (fs::exists(dir / socket, ec)) return true;
  }
  return false;
}

}  // namespace

// The callbacks keep a reference to o, so it must outlive the parse. The defaults shown in the
// help are the values o holds at this call.
void AddDisplayOptions(CLI::App& cli, DisplayOptions& o) {
  cli.add_option("--scene", o.scene, "Start in this scene (\"demo\": the demo scene)")->type_name("SCENE");
  cli.add_option("--screenshot", o.screenshot, "Capture the last frame (see --frames) into this .jpg or .png file and quit")
      ->type_name("FILE")
      ->check(FileWithExtension({".jpg", ".jpeg", ".png"}))
      ->check(FileInExistingFolder("screenshot"));
  cli.add_option(
         "--benchmark",
         [&o](const CLI::results_t& r) {
           o.benchmark = true;
           // Without a value this stays false and the demo scene or the --scene is measured. The
           // check below lets only an empty value or "level" through.
           o.benchmarkLevel = !r.empty() && r[0] == "level";
           return true;
         },
         "Draw the demo scene with 60 cars, 200 props and a page (with \"level\" the stunt level, or the --scene); report frame "
         "times")
      ->expected(0, 1)
      ->type_name("[level]")
      ->check([](const std::string& v) {
        return v.empty() || v == "level" ? std::string()
                                         : "wants nothing (the demo scene) or 'level' (the stunt level), not '" + v + "'";
      });
  // maxFpsGiven records that the option was used, even with the default number, so that
  // StartOptions can put it above the stored choice.
  cli.add_option("--max-fps", o.maxFps, "Frame cap, 0 for none (default: " + std::to_string(o.maxFps) + ")")
      ->type_name("FPS")
      ->check(WholeNumber(0, 1000))
      ->each([&o](const std::string&) { o.maxFpsGiven = true; });
  cli.add_option(
         "--size",
         [&o](const CLI::results_t& r) {
           o.sizeGiven = true;
           // Can ignore trailing text, because CLI11 runs the check below before this callback.
           return std::sscanf(r[0].c_str(), "%dx%d", &o.width, &o.height) == 2;
         },
         "Window size (default: " + std::to_string(o.width) + "x" + std::to_string(o.height) + ", or the last run's)")
      ->type_name("WxH")
      ->check([](const std::string& v) {
        int w = 0, h = 0;
        char rest = 0;
        // The third field catches anything after the height: "1280x720" reads two fields and
        // passes, "1280x720p" reads three and is refused. RestorePlacement holds a stored size to
        // the same limits, so change them together.
        bool ok = std::sscanf(v.c_str(), "%dx%d%c", &w, &h, &rest) == 2 && w >= 320 && h >= 240 && w <= 16384 && h <= 16384;
        return ok ? std::string() : "wants WIDTHxHEIGHT in pixels, at least 320x240, e.g. 1280x720; not '" + v + "'";
      });
  cli.add_flag_callback(
      "--fullscreen",
      [&o] {
        o.fullscreen = true;
        // Keeps RestorePlacement from consulting the stored choice. Without the flag, that choice
        // decides.
        o.fullscreenGiven = true;
      },
      "Start in full screen (F11 toggles; default: as the last run ended)");
  cli.add_flag_callback(
      "--no-vsync",
      [&o] {
        o.vsync = false;
        o.vsyncGiven = true;
      },
      "Do not wait for the display's refresh (default: as the options page sets it)");
}

// Returns an empty string for a known scene, else a message listing the scenes in build order. The
// demo scene is registered first so that it is found and listed too. Names must match exactly,
// including case.
std::string CheckSceneName(const std::string& flag, const std::string& name) {
  RegisterDemoScene();
  std::string list;
  for (int i = 0; i < kel::SceneManager::SceneCountInBuildSettings(); ++i) {
    auto scene = kel::SceneManager::GetSceneByBuildIndex(i);
    if (scene.name == name) return {};
    list += (list.empty() ? "" : ", ") + scene.name;
  }
  return flag + ": no scene '" + name + "'; the scenes are " + list;
}

// Returns a Display even when no window opens. Headless runs and a failed opening both leave
// window_ null, and the other methods test for that.
std::unique_ptr<Display> OpenDisplay(const DisplayOptions& options, bool headless) {
  auto d = std::unique_ptr<Display>(new Display());
  d->options_ = options;
  if (!headless) {
    kel::WindowDef def;
    // The benchmark fixes size, window mode and vsync whatever the options say, so that its runs
    // can be compared.
    def.width = options.benchmark ? 1280 : options.width;
    def.height = options.benchmark ? 720 : options.height;
    def.fullscreen = options.fullscreen && !options.benchmark;
    def.resizable = !options.benchmark;
    def.vsync = options.vsync && !options.benchmark;
    def.firstFrame = {0.04f, 0.07f, 0.17f, 1};  // the splash's backdrop, which follows it
    d->window_ = kel::Window::Open(def);
    if (!d->window_) kel::Log::Error("APP: No window; the game runs headless");
  }
  return d;
}

Display::~Display() = default;

// Shared by the Display, which saves it, and PlacementWatch, which the engine owns and which fills
// it in. Shared ownership keeps it alive whichever of them goes first.
struct WindowMemory {
  kel::Window::Placement windowed;
  bool fullscreen = false;
  // Stays false until a frame has been seen in a window that is neither full screen nor minimised.
  bool known = false;
};

namespace {

// Follows the window each frame: its place while it is not full screen, and whether it is.
class PlacementWatch final : public kel::System {
 public:
  // The window is held by plain reference and belongs to the Display, so it must live as long as
  // the engine runs this system.
  PlacementWatch(kel::Window& window, std::shared_ptr<WindowMemory> out) : window_(window), out_(std::move(out)) {}
  void LateUpdate(const kel::FrameTime&) override;

 private:
  kel::Window& window_;
  std::shared_ptr<WindowMemory> out_;
};

}  // namespace

void PlacementWatch::LateUpdate(const kel::FrameTime&) {
  // Recorded before the early return, so the full-screen state is kept even when there is no place
  // to record.
  out_->fullscreen = window_.IsFullscreen();
  if (out_->fullscreen || window_.Width() == 0) return;  // minimised: keep the last place
  out_->windowed = window_.GetPlacement();
  out_->known = true;
}

// Call this before Install, which adds the PlacementWatch only if remembered_ has been set here. A
// benchmark or a run without a window remembers nothing, so SavePlacement writes nothing either.
void Display::RestorePlacement(const kel::PreferenceStore& prefs) {
  if (!window_ || options_.benchmark) return;
  remembered_ = std::make_shared<WindowMemory>();
  // A missing width or height reads as 0 and fails the limits below, so the window keeps the size
  // it was opened with.
  int w = prefs.GetInt(kKeyWindowWidth, 0), h = prefs.GetInt(kKeyWindowHeight, 0);
  bool sizeOk = w >= kMinWindowSide && h >= kMinWindowSide * 3 / 4 && w <= kMaxWindowSide && h <= kMaxWindowSide;
  if (!options_.sizeGiven && sizeOk && prefs.HasKey(kKeyWindowX) && prefs.HasKey(kKeyWindowY))
    window_->SetPlacement({prefs.GetInt(kKeyWindowX), prefs.GetInt(kKeyWindowY), w, h});
  else if (!options_.sizeGiven && sizeOk)  // a size chosen on the options page, no place yet
    window_->SetSize(w, h);
  // Only ever turns full screen on; any other stored value leaves the window as OpenDisplay made
  // it.
  if (!options_.fullscreenGiven && prefs.GetInt(kKeyFullScreen, 0) == 1) window_->SetFullscreen(true);
}

void Display::SavePlacement(kel::PreferenceStore& prefs) const {
  if (!remembered_) return;
  // Without a known place the stored one is left alone, while the full-screen state is still
  // written below.
  if (remembered_->known) {
    prefs.SetInt(kKeyWindowX, remembered_->windowed.x);
    prefs.SetInt(kKeyWindowY, remembered_->windowed.y);
    prefs.SetInt(kKeyWindowWidth, remembered_->windowed.width);
    prefs.SetInt(kKeyWindowHeight, remembered_->windowed.height);
  }
  prefs.SetInt(kKeyFullScreen, remembered_->fullscreen ? 1 : 0);
}

DesktopOptions Display::OptionsFallback() const {
  DesktopOptions o;
  o.fullScreen = options_.fullscreen;
  o.windowWidth = options_.width, o.windowHeight = options_.height;
  o.frameCap = options_.maxFps;
  o.vsync = options_.vsync;
  o.quality = options_.quality;
  return o;
}

// Stored choices are laid over the fallback first, then the given flags over both: a stored cap of
// 60 gives way to --max-fps 144. Size and full screen given on the command line are honoured in
// RestorePlacement instead.
DesktopOptions Display::StartOptions(const kel::PreferenceStore& prefs) const {
  const DesktopOptions fallback = OptionsFallback();
  DesktopOptions o = LoadDesktopOptions(prefs, fallback);
  // What the command line says holds for this run, over the stored choice.
  if (options_.maxFpsGiven) o.frameCap = fallback.frameCap;
  if (options_.vsyncGiven) o.vsync = fallback.vsync;
  return o;
}

// Without a window the engine gets only a silent audio system, so there is no renderer. With one,
// the systems for the platform, the window's place, sound and drawing are added in that order, and
// they use the window this Display owns.
void Display::Install(kel::Engine& engine) {
  RegisterDemoScene();
  if (!window_) {
    engine.AddSystem(std::make_unique<kel::AudioSystem>(kel::AudioSystem::Output::None));
  } else {
    engine.AddSystem(std::make_unique<kel::PlatformSystem>(*window_));
    if (remembered_) engine.AddSystem(std::make_unique<PlacementWatch>(*window_, remembered_));
    // Has to come before the audio system is made, since SDL looks at the variable when its audio
    // starts.
    if (!HasSoundOutput()) setenv("SDL_AUDIODRIVER", "dummy", 0);
    engine.AddSystem(std::make_unique<kel::AudioSystem>(kel::AudioSystem::Output::Device));
    engine.AddSystem(std::make_unique<kel::RenderSystem>(window_.get(), options_.quality));
    engine.SetTargetFrameRate(options_.maxFps);
  }
}

// Call after Install. Returns 2 when a screenshot or benchmark has no window, 1 when a screenshot
// file did not appear, else 0. The benchmark is tested first because it loads its own scene and
// takes its own screenshot.
int Display::Run(kel::Engine& engine, long long frames) {
  if (!window_ && (!options_.screenshot.empty() || options_.benchmark)) {
    kel::Log::Error("APP: Screenshots and the benchmark need a display");
    return 2;
  }
  if (options_.benchmark) return RunBenchmark(engine, frames);
  if (!options_.scene.empty()) {
    // A scene named on the command line goes past the start-up scenes, so the texts are loaded
    // here.
    kelvora::LoadTextsWithoutStartup();
    engine.LoadSceneNow(options_.scene);
  } else {
    // Start-up (the splash scenes, until the menu or any other scene loads) runs uncapped:
    // its steps go a frame at a time, and a cap would only make the player wait.
    if (window_) {
      // Read before the cap is lifted and copied into the listener, which puts it back once a
      // scene other than the two start-up ones loads. The engine is held by reference and must
      // outlive that listener.
      const int cap = engine.TargetFrameRate();
      engine.SetTargetFrameRate(0);
      kel::SceneManager::SceneLoaded().Add([&engine, cap](const kel::Scene& scene) {
        if (scene.name != kSampleScene && scene.name != kBaseScene) engine.SetTargetFrameRate(cap);
      });
    }
    engine.LoadSceneNow(0);
  }
  if (!options_.screenshot.empty()) return RunScreenshot(engine, frames);
  engine.Run(frames);
  return 0;
}

int Display::RunScreenshot(kel::Engine& engine, long long frames) {
  // A count below 1 would never reach a last frame to capture, so three frames are drawn instead.
  if (frames < 1) frames = 3;
  engine.Run(frames - 1);
  std::error_code ec;
  // Removes an older file of that name, so that the check at the end cannot take it for the new
  // picture.
  std::filesystem::remove(options_.screenshot, ec);
  // Asked for before the frame is run: with 3 frames, two run first and the third is the one
  // captured.
  kel::ScreenCapture::CaptureScreenshot(options_.screenshot);
  engine.RunFrame();
  return std::filesystem::exists(options_.screenshot, ec) ? 0 : 1;
}

// Measures in a fixed order: bare frames, loading the scene, warm-up, the timed frames, then the
// report. Run has already made sure of a window, and Install must have added the RenderSystem used
// here.
int Display::RunBenchmark(kel::Engine& engine, long long frames) {
  using clock = std::chrono::steady_clock;
  auto* render = engine.GetSystem<kel::RenderSystem>();
  int w = window_->Width(), h = window_->Height();
  // The reference: a bare clear and swap at the same size, for a second, in this process.
  long long bareFrames = 0;
  auto bareStart = clock::now();
  double bareSeconds = 0;
  // Draws at least one frame and ends only after a full second, so the rate below never divides by
  // zero.
  while (bareSeconds < 1.0) {
    render->PresentBareFrame();
    ++bareFrames;
    bareSeconds = std::chrono::duration<double>(clock::now() - bareStart).count();
  }
  const double bareFps = static_cast<double>(bareFrames) / bareSeconds;

  // "level": a run of the stunt level as the autoplay plays it, on foot to a free vehicle and
  // over the course to the result page; with --scene, that scene as it starts (a level: on
  // foot among its parked vehicles).
  const std::string ownScene = options_.benchmarkLevel ? std::string(kStuntScene) : options_.scene;
  std::string what;
  // The autoplay driver is given this object's address and reports through it, so it must stay in
  // place until the run is over.
  AutoplayOutcome drive;
  if (options_.benchmarkLevel) {
    LoadTextsWithoutStartup();  // the pages' words, as a player sees them
    engine.LoadSceneNow(ownScene);
    std::vector<std::unique_ptr<AutoplayMode>> modes;
    modes.push_back(MakeStuntLevelDrive());
    AutoplayDriver::Create(std::move(modes), &drive);
    what = "a run of \"" + ownScene + "\" by the autoplay, to its result page";
  } else if (!ownScene.empty()) {
    engine.LoadSceneNow(ownScene);
    what = "the scene \"" + ownScene + "\"";
  } else {
    // Registered under a name of its own, so the larger copy leaves the "demo" scene as it is.
    kel::SceneManager::AddToBuild("benchmark", [] {
      BuildDemoScene({.vehicles = kBenchmarkVehicles,
                      .staticObjects = kBenchmarkStatics,
                      .orbitCamera = true,
                      .orbitDegreesPerFrame = kBenchmarkOrbitDegreesPerFrame,
                      .resultPage = true});
    });
    engine.LoadSceneNow("benchmark");
    what = std::to_string(kBenchmarkVehicles) + " cars, " + std::to_string(kBenchmarkStatics) + " props, a full page";
  }
  // Install set the player's frame cap, which would otherwise be what is measured.
  engine.SetTargetFrameRate(0);
  for (int i = 0; i < 30; ++i) engine.RunFrame();  // warm-up: uploads, glyphs, shader variants

  // The level's run lasts until its result page (the autoplay then ends the run).
  const long long measured = frames > 0 ? frames : options_.benchmarkLevel ? kBenchmarkRunFrames : 600;
  std::vector<double> ms;
  // Reserved ahead so that growing the list does not take time during the measured run.
  ms.reserve(static_cast<std::size_t>(measured));
  int shadowRedraws = 0;
  StatsOverRun overRun;
  // 0 means the player has not yet been seen in a vehicle.
  std::size_t firstDrivenFrame = 0;
  // The main thread's own processor time (the game, and the driver's work done on it).
  auto threadSeconds = [] {
    // RUSAGE_THREAD counts the calling thread only, so this must be called on the thread that runs
    // the frames. User and system time are added together.
    rusage u{};
    getrusage(RUSAGE_THREAD, &u);
    return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
  };
  const double threadStart = threadSeconds();
  auto start = clock::now();
  // The autoplay can end the run early, so the figures below divide by ms.size() and not by
  // measured.
  for (long long i = 0; i < measured && !engine.QuitRequested(); ++i) {
    auto t0 = clock::now();
    engine.RunFrame();
    // Times RunFrame alone; the total taken after the loop also includes the bookkeeping between
    // frames.
    ms.push_back(std::chrono::duration<double, std::milli>(clock::now() - t0).count());
    if (render->Stats().shadowCasters > 0) ++shadowRedraws;
    overRun.Add(render->Stats());
    EnterExitCar* car = EnterExitCar::obj.Get();
    // Set once, after the frame's time was stored, so it counts the frames up to and including the
    // first one seen in a vehicle: 120 means ms is split after its 120th entry.
    if (!firstDrivenFrame && car && car->isPlayerIn) firstDrivenFrame = ms.size();
  }
  double seconds = std::chrono::duration<double>(clock::now() - start).count();
  const double threadBusy = threadSeconds() - threadStart;
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  // These are the last frame's figures, printed as "drawn"; overRun has the mean and the most over
  // the run.
  const auto& st = render->Stats();
  std::printf("benchmark: %dx%d, %s\n", w, h, what.c_str());
  const double fps = static_cast<double>(ms.size()) / seconds;
  const auto& q = render->Quality();
  std::printf("quality: shadows %s, shadow map %d, draw distance %.0f m, render scale %.2f\n", q.shadows ? "on" : "off",
              q.shadowResolution, static_cast<double>(q.drawDistance), static_cast<double>(q.renderScale));
  std::printf("frames: %zu in %.2f s: %.1f fps\n", ms.size(), seconds, fps);
  std::printf("main thread busy: %.2f ms a frame (%.0f %% of the time)\n", ms.empty() ? 0.0 : 1000.0 * threadBusy / static_cast<double>(ms.size()),
              seconds > 0 ? 100.0 * threadBusy / seconds : 0.0);
  std::printf("bare clear and swap: %lld frames in %.2f s: %.1f fps; the benchmark runs at %.3f of it\n", bareFrames, bareSeconds,
              bareFps, fps / bareFps);
  std::printf("frame time ms: p50 %.2f  p90 %.2f  p99 %.2f  max %.2f\n", Percentile(ms, 0.5), Percentile(ms, 0.9),
              Percentile(ms, 0.99), Percentile(ms, 1.0));
  std::printf("drawn: %d objects, %d triangles, %d draw calls, %d page vertices\n", st.objects, st.triangles, st.drawCalls,
              st.uiVertices);
  overRun.Print();
  std::printf("shadow map redrawn in %d of %zu frames\n", shadowRedraws, ms.size());
  if (options_.benchmarkLevel) {
    const std::vector<double> onFoot(ms.begin(), ms.begin() + static_cast<std::ptrdiff_t>(firstDrivenFrame));
    const std::vector<double> driving(ms.begin() + static_cast<std::ptrdiff_t>(firstDrivenFrame), ms.end());
    auto fpsOf = [](const std::vector<double>& v) {
      double total = 0;
      for (double m : v) total += m;
      // Turns a sum of milliseconds into a rate: 300 frames taking 2500 ms in all give 120 fps. An
      // empty part gives 0.
      return total > 0 ? 1000.0 * static_cast<double>(v.size()) / total : 0.0;
    };
    // The 30 warm-up frames were played too, so they count towards the seconds of play: 570
    // measured frames give 600 / 60 = 10.0 s.
    std::printf("run: %s after %zu frames (%.1f s of play); on foot %zu frames at %.1f fps, driving %zu frames at %.1f fps "
                "(p50 %.2f, p99 %.2f ms)\n",
                drive.finished ? (drive.ok ? "result page" : "the autoplay FAILED") : "stopped", ms.size(),
                static_cast<double>(ms.size() + 30) / 60.0, onFoot.size(), fpsOf(onFoot), driving.size(), fpsOf(driving),
                Percentile(driving, 0.5), Percentile(driving, 0.99));
  }
  // Linux gives ru_maxrss in KiB, so dividing by 1024 makes MiB.
  std::printf("peak memory: %.1f MiB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
  if (!options_.screenshot.empty()) {  // what was measured, to look at
    // Captured after the report, in one more frame, so that writing the picture is not in the
    // figures.
    kel::ScreenCapture::CaptureScreenshot(options_.screenshot);
    engine.RunFrame();
  }
  return 0;
}

}  // namespace kelvora
