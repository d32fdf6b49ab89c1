// The game's keyboard controls: the actions a player may bind to other keys on the options
// page, their default keys, their names on the page and the gamepad's fixed buttons for them.
// Bindings are kept in the preference store ("Desktop.key.<action>" = the key's name, "" for
// none) and read into the engine's binding table at start.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/input/input.h"

namespace kel {
class PreferenceStore;
}

namespace kelvora {

/// One action of the controls page.
struct ControlAction {
  const char* action;     // the binding table's name, which the controllers read
  const char* nameKey;    // its name on the page, a key of the text table
  kel::Key defaultKey;
  const char* gamepadKey;  // what does it on a gamepad, a key of the text table ("" for a button)
  kel::GamepadButton pad = kel::GamepadButton::Count;  // the gamepad's button for it, Count for none
};

/// Every rebindable action, in the page's order.
inline constexpr ControlAction kControlActions[] = {
    {"Forward", "Forward / throttle", kel::Key::W, "Left stick / RT"},
    {"Back", "Back / brake", kel::Key::S, "Left stick / LT"},
    {"Left", "Left / steer left", kel::Key::A, "Left stick"},
    {"Right", "Right / steer right", kel::Key::D, "Left stick"},
    {"Run", "Run on foot", kel::Key::LeftShift, ""},
    {"Jump", "Jump / handbrake", kel::Key::Space, "", kel::GamepadButton::South},
    {"EnterExit", "Get in / out", kel::Key::F, "", kel::GamepadButton::North},
};

/// Keys that stay what they are: the menus' Escape, Enter and arrows (the arrows also always
/// move), full screen and the screenshot.
bool IsReservedKey(kel::Key key);

/// The preference key of `action`'s binding.
std::string BindingPrefKey(std::string_view action);

class ControlBindings {
 public:
  /// Makes the game's actions known to `bindings` with their default keys (the keys they have
  /// stay).
  static void DefineActions(kel::KeyBindings& bindings);
  /// Defines the game's actions with their defaults in `bindings`, then binds what `prefs`
  /// holds. A stored name that is no key, or a reserved key, is logged ("OPTIONS:") and the
  /// default kept.
  static void Load(const kel::PreferenceStore& prefs, kel::KeyBindings& bindings);
  /// Binds `key` to `action` and stores it. The action that had the key loses it (stored as
  /// none); the toast that says so is returned (in the current language) and shown. Nothing
  /// for a reserved key (its toast is returned) or an unknown action.
  static std::optional<std::string> Rebind(kel::PreferenceStore& prefs, kel::KeyBindings& bindings, std::string_view action,
                                           kel::Key key);
  /// Every action back on its default key; the stored bindings are removed.
  static void ResetToDefaults(kel::PreferenceStore& prefs, kel::KeyBindings& bindings);
  /// The key's name as the page and the help show it; the text of "None" for no key.
  static std::string KeyText(kel::Key key);
  /// "W", "Space"… of `action` in the running engine's bindings.
  static std::string KeyTextOf(std::string_view action);
};

}  // namespace kelvora
