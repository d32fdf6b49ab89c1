// The desktop options a player sets on the options page: full screen, window size, frame cap,
// vsync, drawing quality and the music and effects volumes. Each is kept in the preference
// store under a "Desktop." key of its own, apart from the game's keys; a key never written
// reads as the value the settings and the command line give.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/render.h"

namespace kel {
class Engine;
class PreferenceStore;
}

namespace kelvora {

/// int 0/1: full screen (written by the window's memory at exit, and by the page).
inline constexpr std::string_view kKeyFullScreen = "Desktop.fullScreen";
/// int: the window's place and size out of full screen, in desktop coordinates.
inline constexpr std::string_view kKeyWindowX = "Desktop.windowX";
inline constexpr std::string_view kKeyWindowY = "Desktop.windowY";
inline constexpr std::string_view kKeyWindowWidth = "Desktop.windowWidth";
inline constexpr std::string_view kKeyWindowHeight = "Desktop.windowHeight";
/// int: frames a second at most, 0 for no cap.
inline constexpr std::string_view kKeyFrameCap = "Desktop.frameCap";
/// int 0/1: wait for the display's refresh.
inline constexpr std::string_view kKeyVsync = "Desktop.vsync";
/// int 0/1, int pixels, int metres, int percent: the drawing quality.
inline constexpr std::string_view kKeyShadows = "Desktop.shadows";
inline constexpr std::string_view kKeyShadowResolution = "Desktop.shadowResolution";
inline constexpr std::string_view kKeyDrawDistance = "Desktop.drawDistance";
inline constexpr std::string_view kKeyRenderScale = "Desktop.renderScale";
/// int percent: the music's and the sound effects' volumes, under the menu's sound switch.
inline constexpr std::string_view kKeyMusicVolume = "Desktop.musicVolume";
inline constexpr std::string_view kKeyEffectsVolume = "Desktop.effectsVolume";

/// The options as the run uses them.
struct DesktopOptions {
  bool fullScreen = false;
  int windowWidth = 1280, windowHeight = 720;
  int frameCap = 60;  // 0: none
  bool vsync = true;
  kel::RenderQuality quality;
  int musicVolume = 100, effectsVolume = 100;  // percent
};

/// The rows of the options page, one option each, in the page's order.
enum class OptionId {
  FullScreen, WindowSize, FrameCap, Vsync, RenderScale,
  Shadows, ShadowResolution, DrawDistance, MusicVolume, EffectsVolume,
  Count
};

/// The options stored in `prefs`, each key that is absent taken from `fallback`. A stored value
/// outside what the option allows is logged ("OPTIONS:") and the fallback's used instead.
DesktopOptions LoadDesktopOptions(const kel::PreferenceStore& prefs, const DesktopOptions& fallback);
/// Writes the one option `id` of `options` into `prefs`.
void SaveOption(kel::PreferenceStore& prefs, const DesktopOptions& options, OptionId id);
/// Moves option `id` one choice up (`step` 1) or down (-1), staying at the ends. The window
/// size steps through the common sizes that fit `desktop` (width × height; 0 × 0: any).
void StepOption(DesktopOptions& options, OptionId id, int step, std::array<int, 2> desktop = {0, 0});
/// The option's value as the page shows it: "On", "1280 × 720", "60 fps", "75%". Words are
/// keys of the text table ("On", "Off", "No cap").
std::string OptionValueText(const DesktopOptions& options, OptionId id);
/// The text-table key of the option's name ("Full screen").
std::string_view OptionNameKey(OptionId id);

/// Puts the options into effect in the running engine: the frame cap, the sound groups'
/// volumes, and whatever of drawing quality and vsync a render system and a window are there
/// for; with `placeWindow` also the window's full screen and size.
void ApplyDesktopOptions(kel::Engine& engine, const DesktopOptions& options, bool placeWindow);
/// The options as this run applied them last, with the window's own full screen and size where
/// a window is; the defaults before any were applied.
DesktopOptions CurrentDesktopOptions();

}  // namespace kelvora
