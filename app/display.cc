// Windowed and headless runs, screenshots and the render benchmark.
#include "app/display.h"

#include <sys/resource.h>

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <vector>

#include "app/demo_scene.h"
#include "engine/audio/audio.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/window.h"
#include "engine/render/render.h"

namespace kelvora {
namespace {

constexpr int kBenchmarkVehicles = 60;
constexpr int kBenchmarkStatics = 200;

// A stand-in for a full game page: a panel, a row of buttons with labels, pictures and a
// paragraph — about what the result page draws.
void DrawBenchmarkPage(kel::Painter& p, int w, int h) {
  using kel::Color;
  using kel::PixelRect;
  float fw = static_cast<float>(w), fh = static_cast<float>(h);
  p.DrawQuad({fw * 0.2f, fh * 0.15f, fw * 0.6f, fh * 0.7f}, {0.05f, 0.07f, 0.12f, 0.78f});
  p.DrawText("LEVEL COMPLETE", {fw * 0.2f, fh * 0.72f, fw * 0.6f, 60}, 44, Color::White(), kel::HorizontalAlign::Center);
  for (int i = 0; i < 6; ++i) {
    PixelRect b{fw * 0.23f + static_cast<float>(i) * fw * 0.092f, fh * 0.2f, fw * 0.08f, 48};
    p.DrawQuad(b, {0.95f, 0.55f, 0.12f, 1});
    p.DrawText("Button " + std::to_string(i + 1), b, 16, Color::White(), kel::HorizontalAlign::Center, kel::VerticalAlign::Middle);
  }
  for (int i = 0; i < 8; ++i)
    p.DrawQuad({fw * 0.23f + static_cast<float>(i) * 64, fh * 0.42f, 56, 56}, {0.2f + 0.1f * static_cast<float>(i % 4), 0.6f, 0.9f, 1});
  p.DrawText("Cash earned: 1500  Damage: 34%  Ramp jumps: 12\nWatch a video to double your reward, or carry on to the next level.",
             {fw * 0.23f, fh * 0.3f, fw * 0.54f, 80}, 20, {0.9f, 0.9f, 0.9f, 1});
  p.DrawQuad({20, fh - 60, 220, 40}, {0, 0, 0, 0.5f});
  p.DrawText("$ 12,340", {30, fh - 60, 200, 40}, 26, {1, 0.85f, 0.2f, 1}, kel::HorizontalAlign::Left, kel::VerticalAlign::Middle);
}

double Percentile(std::vector<double> v, double q) {
  if (v.empty()) return 0;
  std::sort(v.begin(), v.end());
  auto i = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1) + 0.5);
  return v[std::min(i, v.size() - 1)];
}

}  // namespace

void AddDisplayOptions(CLI::App& cli, DisplayOptions& o) {
  cli.add_option("--scene", o.scene, "Start in this scene (\"demo\": the demo scene)");
  cli.add_option("--screenshot", o.screenshot, "Capture the last frame (see --frames) into this JPEG file and quit");
  cli.add_flag("--benchmark", o.benchmark, "Draw the demo scene with 60 cars, 200 props and a page; report frame times");
  cli.add_option("--max-fps", o.maxFps, "Frame cap (0: none)")->check(CLI::NonNegativeNumber);
  cli.add_option("--size", [&o](const CLI::results_t& r) {
    return std::sscanf(r[0].c_str(), "%dx%d", &o.width, &o.height) == 2 && o.width > 0 && o.height > 0;
  }, "Window size, e.g. 1280x720");
  cli.add_flag("--fullscreen", o.fullscreen, "Start in full screen (F11 toggles)");
  cli.add_flag("!--no-vsync", o.vsync, "Do not wait for the display's refresh");
}

std::unique_ptr<Display> OpenDisplay(const DisplayOptions& options, bool headless) {
  auto d = std::unique_ptr<Display>(new Display());
  d->options_ = options;
  if (!headless) {
    kel::WindowDef def;
    def.width = options.benchmark ? 1280 : options.width;
    def.height = options.benchmark ? 720 : options.height;
    def.fullscreen = options.fullscreen && !options.benchmark;
    def.resizable = !options.benchmark;
    def.vsync = options.vsync && !options.benchmark;
    d->window_ = kel::Window::Open(def);
    if (!d->window_) kel::Log::Error("APP: No window; the game runs headless");
  }
  return d;
}

Display::~Display() = default;

int Display::Run(kel::Engine& engine, long long frames) {
  RegisterDemoScene();
  if (!window_) {
    if (!options_.screenshot.empty() || options_.benchmark) {
      kel::Log::Error("APP: Screenshots and the benchmark need a display");
      return 2;
    }
    engine.AddSystem(std::make_unique<kel::AudioSystem>(kel::AudioSystem::Output::None));
  } else {
    engine.AddSystem(std::make_unique<kel::PlatformSystem>(*window_));
    engine.AddSystem(std::make_unique<kel::AudioSystem>(kel::AudioSystem::Output::Device));
    engine.AddSystem(std::make_unique<kel::RenderSystem>(window_.get()));
    engine.SetTargetFrameRate(options_.maxFps);
  }
  if (options_.benchmark) return RunBenchmark(engine, frames);
  if (options_.scene.empty())
    engine.LoadSceneNow(0);
  else
    engine.LoadSceneNow(options_.scene);
  if (!options_.screenshot.empty()) return RunScreenshot(engine, frames);
  engine.Run(frames);
  return 0;
}

int Display::RunScreenshot(kel::Engine& engine, long long frames) {
  if (frames < 1) frames = 3;
  engine.Run(frames - 1);
  std::error_code ec;
  std::filesystem::remove(options_.screenshot, ec);
  kel::ScreenCapture::CaptureScreenshot(options_.screenshot);
  engine.RunFrame();
  return std::filesystem::exists(options_.screenshot, ec) ? 0 : 1;
}

int Display::RunBenchmark(kel::Engine& engine, long long frames) {
  kel::SceneManager::AddToBuild("benchmark", [] {
    BuildDemoScene({.vehicles = kBenchmarkVehicles, .staticObjects = kBenchmarkStatics, .orbitCamera = true});
  });
  engine.LoadSceneNow("benchmark");
  auto* render = engine.GetSystem<kel::RenderSystem>();
  int w = window_->Width(), h = window_->Height();
  render->AddOverlay([w, h](kel::Painter& p) { DrawBenchmarkPage(p, w, h); });
  engine.SetTargetFrameRate(0);
  for (int i = 0; i < 30; ++i) engine.RunFrame();  // warm-up: uploads, glyphs, shader variants

  const long long measured = frames > 0 ? frames : 600;
  std::vector<double> ms;
  ms.reserve(static_cast<std::size_t>(measured));
  using clock = std::chrono::steady_clock;
  auto start = clock::now();
  for (long long i = 0; i < measured && !engine.QuitRequested(); ++i) {
    auto t0 = clock::now();
    engine.RunFrame();
    ms.push_back(std::chrono::duration<double, std::milli>(clock::now() - t0).count());
  }
  double seconds = std::chrono::duration<double>(clock::now() - start).count();
  rusage usage{};
  getrusage(RUSAGE_SELF, &usage);
  const auto& st = render->Stats();
  std::printf("benchmark: %dx%d, %d cars, %d props, a full page\n", w, h, kBenchmarkVehicles, kBenchmarkStatics);
  std::printf("frames: %zu in %.2f s: %.1f fps\n", ms.size(), seconds, static_cast<double>(ms.size()) / seconds);
  std::printf("frame time ms: p50 %.2f  p90 %.2f  p99 %.2f  max %.2f\n", Percentile(ms, 0.5), Percentile(ms, 0.9),
              Percentile(ms, 0.99), Percentile(ms, 1.0));
  std::printf("drawn: %d objects, %d triangles, %d draw calls, %d page vertices\n", st.objects, st.triangles, st.drawCalls,
              st.uiVertices);
  std::printf("peak memory: %.1f MiB\n", static_cast<double>(usage.ru_maxrss) / 1024.0);
  return 0;
}

}  // namespace kelvora
