// The desktop options: their choices, their stored form and how they take effect.
#include "game/options/desktop_options.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/context.h"
#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/platform/window.h"
#include "engine/prefs/prefs.h"

namespace kelvora {
namespace {

// The choices each stepped option offers, low to high; a stored value between two choices is
// kept as it is (a settings file may give any value in range).
const std::vector<int> kFrameCaps = {30, 60, 90, 120, 144, 240, 0};  // 0, no cap, after the highest
// Next relies on these lists rising: it takes the first entry past the value from either end.
const std::vector<int> kShadowResolutions = {512, 1024, 2048, 4096};
const std::vector<int> kDrawDistances = {150, 200, 300, 500, 1000};
// Percent, while the quality settings hold a fraction; StepOption converts on the way in and out.
const std::vector<int> kRenderScales = {25, 50, 75, 100};
const std::vector<int> kVolumes = {0, 10, 20, 30, 40, 50, 60, 70, 80, 90, 100};
// Window sizes a player commonly picks, small to large.
const std::array<std::array<int, 2>, 8> kWindowSizes = {
    {{800, 600}, {1024, 768}, {1280, 720}, {1366, 768}, {1600, 900}, {1920, 1080}, {2560, 1440}, {3840, 2160}}};

// The next choice above (`step` 1) or below (-1) `value`; `value` itself at the end.
int Next(const std::vector<int>& choices, int value, int step) {
  // A value between two choices moves to its neighbour: a draw distance of 250 goes up to 300 and
  // down to 200.
  if (step > 0) {
    for (int c : choices)
      if (c > value) return c;
  } else {
    // Walked from the highest down, so the first smaller entry is the nearest one.
    for (auto it = choices.rbegin(); it != choices.rend(); ++it)
      if (*it < value) return *it;
  }
  return value;
}

// The frame cap's order puts "no cap" (0) above every number.
int CapRank(int cap) { return cap == 0 ? 100000 : cap; }
// Steps through ranks instead of raw caps, since 0 would otherwise sort below 30. From 240 up, the
// next rank is 100000, which turns back into 0; from 0 down, rank 100000 gives 240. A cap of 30
// stays at 30 going down.
int NextCap(int cap, int step) {
  std::vector<int> ranks;
  for (int c : kFrameCaps) ranks.push_back(CapRank(c));
  int next = Next(ranks, CapRank(cap), step);
  return next == 100000 ? 0 : next;
}

// A stored whole number from `low` to `high`, else `fallback` with a log line.
int StoredInt(const kel::PreferenceStore& prefs, std::string_view key, int low, int high, int fallback) {
  // An absent key is the normal case and is not logged; only a value out of range is.
  if (!prefs.HasKey(key)) return fallback;
  int v = prefs.GetInt(key, fallback);
  if (v >= low && v <= high) return v;
  kel::Log::Warning("OPTIONS: The stored " + std::string(key) + " " + std::to_string(v) + " is not from " +
                    std::to_string(low) + " to " + std::to_string(high) + "; " + std::to_string(fallback) + " is used");
  return fallback;
}

// What ApplyDesktopOptions put into effect last, for the options page to start from.
struct AppliedOptions {
  // Default values until the first ApplyDesktopOptions, which is the sole writer;
  // CurrentDesktopOptions reads it.
  DesktopOptions options;
};

}  // namespace

DesktopOptions LoadDesktopOptions(const kel::PreferenceStore& prefs, const DesktopOptions& fallback) {
  // Starting from the fallback keeps whatever has no stored key of its own.
  DesktopOptions o = fallback;
  // Switches are held to 0 or 1, so a stored 2 gives the fallback and does not count as on.
  o.fullScreen = StoredInt(prefs, kKeyFullScreen, 0, 1, fallback.fullScreen ? 1 : 0) == 1;
  o.windowWidth = StoredInt(prefs, kKeyWindowWidth, 320, 16384, fallback.windowWidth);
  o.windowHeight = StoredInt(prefs, kKeyWindowHeight, 240, 16384, fallback.windowHeight);
  // The ranges here are wider than the page's choices: a cap of 75 is accepted and kept until the
  // player steps it.
  o.frameCap = StoredInt(prefs, kKeyFrameCap, 0, 1000, fallback.frameCap);
  o.vsync = StoredInt(prefs, kKeyVsync, 0, 1, fallback.vsync ? 1 : 0) == 1;
  o.quality.shadows = StoredInt(prefs, kKeyShadows, 0, 1, fallback.quality.shadows ? 1 : 0) == 1;
  o.quality.shadowResolution = StoredInt(prefs, kKeyShadowResolution, 256, 4096, fallback.quality.shadowResolution);
  // The fallback passes through whole metres as well, so one of 249.6 comes back as 250 even when
  // nothing is stored.
  o.quality.drawDistance =
      static_cast<float>(StoredInt(prefs, kKeyDrawDistance, 10, 100000, static_cast<int>(std::lround(fallback.quality.drawDistance))));
  // Stored as a whole percent and divided back: 75 becomes 0.75.
  o.quality.renderScale =
      static_cast<float>(StoredInt(prefs, kKeyRenderScale, 25, 100, static_cast<int>(std::lround(fallback.quality.renderScale * 100)))) /
      100.f;
  o.musicVolume = StoredInt(prefs, kKeyMusicVolume, 0, 100, fallback.musicVolume);
  o.effectsVolume = StoredInt(prefs, kKeyEffectsVolume, 0, 100, fallback.effectsVolume);
  return o;
}

void SaveOption(kel::PreferenceStore& prefs, const DesktopOptions& o, OptionId id) {
  // Writing just the changed option leaves the other keys absent, so those keep following the
  // settings and the command line.
  switch (id) {
    case OptionId::FullScreen: prefs.SetInt(kKeyFullScreen, o.fullScreen ? 1 : 0); break;
    // One option on the page but two keys, written together so that the stored pair always belongs
    // to one size.
    case OptionId::WindowSize:
      prefs.SetInt(kKeyWindowWidth, o.windowWidth);
      prefs.SetInt(kKeyWindowHeight, o.windowHeight);
      break;
    case OptionId::FrameCap: prefs.SetInt(kKeyFrameCap, o.frameCap); break;
    case OptionId::Vsync: prefs.SetInt(kKeyVsync, o.vsync ? 1 : 0); break;
    // Rounded, because the float product can land just under the whole percent and a plain cast
    // would store one less.
    case OptionId::RenderScale: prefs.SetInt(kKeyRenderScale, static_cast<int>(std::lround(o.quality.renderScale * 100))); break;
    case OptionId::Shadows: prefs.SetInt(kKeyShadows, o.quality.shadows ? 1 : 0); break;
    case OptionId::ShadowResolution: prefs.SetInt(kKeyShadowResolution, o.quality.shadowResolution); break;
    case OptionId::DrawDistance: prefs.SetInt(kKeyDrawDistance, static_cast<int>(std::lround(o.quality.drawDistance))); break;
    case OptionId::MusicVolume: prefs.SetInt(kKeyMusicVolume, o.musicVolume); break;
    case OptionId::EffectsVolume: prefs.SetInt(kKeyEffectsVolume, o.effectsVolume); break;
    case OptionId::Count: break;
  }
}

void StepOption(DesktopOptions& o, OptionId id, int step, std::array<int, 2> desktop) {
  switch (id) {
    // The switches ignore the step: either direction flips them, so they have no end to stop at.
    case OptionId::FullScreen: o.fullScreen = !o.fullScreen; break;
    case OptionId::Vsync: o.vsync = !o.vsync; break;
    case OptionId::Shadows: o.quality.shadows = !o.quality.shadows; break;
    case OptionId::FrameCap: o.frameCap = NextCap(o.frameCap, step); break;
    case OptionId::ShadowResolution: o.quality.shadowResolution = Next(kShadowResolutions, o.quality.shadowResolution, step); break;
    case OptionId::DrawDistance:
      // Rounding to whole metres first lets the value be compared with the integer choices.
      o.quality.drawDistance = static_cast<float>(Next(kDrawDistances, static_cast<int>(std::lround(o.quality.drawDistance)), step));
      break;
    case OptionId::RenderScale:
      o.quality.renderScale =
          static_cast<float>(Next(kRenderScales, static_cast<int>(std::lround(o.quality.renderScale * 100)), step)) / 100.f;
      break;
    case OptionId::MusicVolume: o.musicVolume = Next(kVolumes, o.musicVolume, step); break;
    case OptionId::EffectsVolume: o.effectsVolume = Next(kVolumes, o.effectsVolume, step); break;
    case OptionId::WindowSize: {
      // By area, so a size between two of the list steps to its neighbours.
      const long long area = static_cast<long long>(o.windowWidth) * o.windowHeight;
      const std::array<int, 2>* pick = nullptr;
      for (const auto& size : kWindowSizes) {
        // A desktop width of zero or less means the desktop is unknown, and every size is then
        // allowed.
        const bool fits = desktop[0] <= 0 || (size[0] <= desktop[0] && size[1] <= desktop[1]);
        const long long a = static_cast<long long>(size[0]) * size[1];
        if (!fits) continue;
        // The sizes rise in area, so going up the first larger one is kept. From 1280 × 720
        // (921600) on a 1920 × 1080 desktop that is 1366 × 768 (1049088).
        if (step > 0 && a > area && !pick) pick = &size;
        // Going down, each smaller size replaces the one before, so the last and nearest remains:
        // from 1280 × 720 first 800 × 600, then 1024 × 768.
        if (step < 0 && a < area) pick = &size;
      }
      // With no pick, at an end of the list or with nothing larger that fits, the size stays. The
      // comma keeps both assignments under the one condition.
      if (pick) o.windowWidth = (*pick)[0], o.windowHeight = (*pick)[1];
      break;
    }
    case OptionId::Count: break;
  }
}

std::string OptionValueText(const DesktopOptions& o, OptionId id) {
  auto onOff = [](bool on) { return std::string(on ? "On" : "Off"); };
  switch (id) {
    case OptionId::FullScreen: return onOff(o.fullScreen);
    // The two escaped bytes are the multiplication sign in UTF-8.
    case OptionId::WindowSize: return std::to_string(o.windowWidth) + " \xC3\x97 " + std::to_string(o.windowHeight);
    case OptionId::FrameCap: return o.frameCap == 0 ? std::string("No cap") : std::to_string(o.frameCap) + " fps";
    case OptionId::Vsync: return onOff(o.vsync);
    case OptionId::RenderScale: return std::to_string(std::lround(o.quality.renderScale * 100)) + "%";
    case OptionId::Shadows: return onOff(o.quality.shadows);
    case OptionId::ShadowResolution: return std::to_string(o.quality.shadowResolution) + " px";
    case OptionId::DrawDistance: return std::to_string(std::lround(o.quality.drawDistance)) + " m";
    case OptionId::MusicVolume: return std::to_string(o.musicVolume) + "%";
    case OptionId::EffectsVolume: return std::to_string(o.effectsVolume) + "%";
    case OptionId::Count: break;
  }
  // Reached for Count or a value outside the enum, which have no text.
  return {};
}

std::string_view OptionNameKey(OptionId id) {
  // Indexed by the enum's value, so the names must stand in the order of OptionId. A new option
  // without a name here would yield an empty key.
  constexpr std::array<std::string_view, static_cast<std::size_t>(OptionId::Count)> kNames = {
      "Full screen", "Window size", "Frame cap", "Vsync", "Render scale",
      "Shadows", "Shadow detail", "Draw distance", "Music volume", "Effects volume"};
  auto i = static_cast<std::size_t>(id);
  // Count itself lies just past the last name and gives an empty key.
  return i < kNames.size() ? kNames[i] : std::string_view();
}

void ApplyDesktopOptions(kel::Engine& engine, const DesktopOptions& o, bool placeWindow) {
  // Recorded before the early returns below, so CurrentDesktopOptions knows the options even in a
  // run without a window.
  kel::ContextState<AppliedOptions>().options = o;
  engine.SetTargetFrameRate(o.frameCap);
  // Percent to a 0 to 1 volume: 70 becomes 0.7.
  kel::AudioListener::SetGroupVolume(kel::SoundGroup::Music, static_cast<float>(o.musicVolume) / 100.f);
  kel::AudioListener::SetGroupVolume(kel::SoundGroup::Effects, static_cast<float>(o.effectsVolume) / 100.f);
  if (auto* render = engine.GetSystem<kel::RenderSystem>()) render->SetQuality(o.quality);
  auto* platform = engine.GetSystem<kel::PlatformSystem>();
  // All that follows needs the window; the cap, the volumes and the drawing quality are already in
  // effect.
  if (!platform) return;
  kel::Window& window = platform->GetWindow();
  // The window is touched only where it differs from the options, here and in the steps below.
  if (window.VsyncActive() != o.vsync) window.SetVsync(o.vsync);
  if (!placeWindow) return;
  // Full screen is switched before the placement is read, so the size compared next is the one the
  // window has after leaving it.
  if (window.IsFullscreen() != o.fullScreen) window.SetFullscreen(o.fullScreen);
  const kel::Window::Placement now = window.GetPlacement();
  // In full screen the windowed size is not forced on the window; it stays in the recorded
  // options.
  if (!o.fullScreen && (now.width != o.windowWidth || now.height != o.windowHeight)) window.SetSize(o.windowWidth, o.windowHeight);
}

}  // namespace kelvora

namespace kelvora {

DesktopOptions CurrentDesktopOptions() {
  DesktopOptions o = kel::ContextState<AppliedOptions>().options;
  // The engine is asked for only when one is current; without it or a platform the recorded
  // options are returned as they are.
  auto* platform = kel::Engine::HasCurrent() ? kel::Engine::Current().GetSystem<kel::PlatformSystem>() : nullptr;
  if (!platform) return o;
  const kel::Window& window = platform->GetWindow();
  // The window's real state wins over the record, as it may have changed since the options were
  // applied.
  o.fullScreen = window.IsFullscreen();
  // In full screen the placement is not read, so the size stays the one last applied, not that of
  // the whole screen.
  if (!o.fullScreen) {
    const kel::Window::Placement p = window.GetPlacement();
    o.windowWidth = p.width, o.windowHeight = p.height;
  }
  return o;
}

}  // namespace kelvora
