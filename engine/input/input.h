// Input: keys, mouse, touches and gamepad, as the game reads them during a frame.
// Backends (the window) and tests queue device events; they take effect at the start of the
// next frame, so "went down this frame" is true for exactly one frame.
// Keyboard actions go through a binding table: each named action ("Jump", "Forward") is
// pressed by one key the player may change, so code reads actions, not keys.
#pragma once

#include <array>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/math.h"

namespace kel {

enum class Key {
  Unknown,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Up, Down, Left, Right,
  Escape,  // the device's back button
  Return, Space, Tab, Backspace, LeftShift, RightShift, LeftControl, RightControl, LeftAlt,
  RightAlt, CapsLock, Insert, Delete, Home, End, PageUp, PageDown,
  Comma, Period, Slash, Semicolon, Quote, Minus, Equals, LeftBracket, RightBracket, Backslash, Backquote,
  Count
};

/// The key's name as a keyboard's cap shows it ("W", "Space", "Left Shift"); "" for Unknown.
/// The names are also how bindings are written down.
std::string_view KeyName(Key key);
/// The key of `name` (as KeyName gives it, case-insensitive); Unknown for any other text.
Key KeyFromName(std::string_view name);

enum class GamepadButton { South, East, West, North, Back, Start, LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight, Count };
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

/// A gamepad button's usual name, as printed on the common pads ("A" for South, "B" for East,
/// "X" for West, "Y" for North, "LB", "Start", "D-pad up").
std::string_view GamepadButtonName(GamepadButton button);

/// Which key presses each keyboard action. Every action has at most one key and a key presses
/// at most one action: binding a key takes it from the action that had it. The engine defines
/// the movement actions of its two axes ("Forward" W, "Back" S, "Left" A, "Right" D; the arrow
/// keys always move as well) and "Jump" (Space); games and packages define theirs.
class KeyBindings {
 public:
  struct Action {
    std::string name;
    Key key = Key::Unknown;
    Key defaultKey = Key::Unknown;
  };
  KeyBindings();

  /// Makes `action` known with `defaultKey`. An action already known keeps its key (what the
  /// player chose) and takes the new default.
  void Define(std::string_view action, Key defaultKey);
  /// Binds `key` to `action` (defining it when unknown). Returns the action that held `key`
  /// until now and no longer has a key, or "" when none did. Key::Unknown leaves the action
  /// without a key.
  std::string Bind(std::string_view action, Key key);
  /// The key of `action`; Unknown when it has none or is not known.
  Key KeyOf(std::string_view action) const;
  /// The action `key` presses, or "" for none.
  std::string ActionOf(Key key) const;
  /// Every action back on its default key.
  void ResetToDefaults();
  /// The known actions, in the order they were defined.
  const std::vector<Action>& Actions() const { return actions_; }

 private:
  Action* Find(std::string_view action);
  const Action* Find(std::string_view action) const;
  std::vector<Action> actions_;
};

enum class TouchPhase { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
  int fingerId = 0;
  Vector2 position;       // pixels from the bottom-left of the window
  Vector2 deltaPosition;  // since the previous frame
  TouchPhase phase = TouchPhase::Began;
};

class InputState {
 public:
  // Feeding, from any thread.
  void QueueKey(Key key, bool down);
  void QueueMouseButton(int button, bool down);
  /// Pointer position in pixels from the bottom-left of the window.
  void QueueMouseMove(Vector2 position);
  void QueueGamepadButton(GamepadButton button, bool down);
  void QueueGamepadAxis(GamepadAxis axis, float value);

  /// Applies what was queued; the engine calls it at the start of each frame.
  void BeginFrame();

  bool GetKey(Key key) const { return keys_[Index(key)].held; }
  bool GetKeyDown(Key key) const { return keys_[Index(key)].down; }
  bool GetKeyUp(Key key) const { return keys_[Index(key)].up; }
  /// Takes this frame's press of `key` from everything that reads input after the caller (a
  /// screen over the game that answers the key itself). True when the key went down this frame.
  bool UseKeyDown(Key key);
  /// The same for a gamepad button.
  bool UseGamepadButtonDown(GamepadButton button);
  bool GetMouseButton(int button) const;
  bool GetMouseButtonDown(int button) const;
  bool GetMouseButtonUp(int button) const;
  Vector2 MousePosition() const { return mouse_; }
  bool GetGamepadButton(GamepadButton b) const { return pad_[static_cast<std::size_t>(b)].held; }
  bool GetGamepadButtonDown(GamepadButton b) const { return pad_[static_cast<std::size_t>(b)].down; }
  float GetGamepadAxis(GamepadAxis a) const { return axes_[static_cast<std::size_t>(a)]; }
  /// Touches this frame; the left mouse button counts as finger 0.
  const std::vector<Touch>& Touches() const { return touches_; }
  /// "Horizontal" (the "Left" and "Right" actions, arrows, left stick) and "Vertical" ("Back"
  /// and "Forward", arrows, left stick), -1 to 1; 0 for any other name.
  float GetAxis(std::string_view name) const;
  /// Whether the key of `action` is held, went down or went up this frame (false for an
  /// action without a key).
  bool GetButton(std::string_view action) const;
  bool GetButtonDown(std::string_view action) const;
  bool GetButtonUp(std::string_view action) const;
  /// The keyboard bindings the actions read (main thread).
  KeyBindings& Bindings() { return bindings_; }
  const KeyBindings& Bindings() const { return bindings_; }

 private:
  struct ButtonState {
    bool held = false, down = false, up = false;
    void Apply(bool pressed);
  };
  struct Event {
    enum Kind { KeyEv, MouseButtonEv, MouseMoveEv, PadButtonEv, PadAxisEv } kind;
    int code;
    bool down;
    Vector2 position;
    float value;
  };
  static std::size_t Index(Key key) { return static_cast<std::size_t>(key); }

  std::mutex mutex_;
  std::vector<Event> queue_;
  std::array<ButtonState, static_cast<std::size_t>(Key::Count)> keys_{};
  std::array<ButtonState, 3> mouseButtons_{};
  std::array<ButtonState, static_cast<std::size_t>(GamepadButton::Count)> pad_{};
  std::array<float, static_cast<std::size_t>(GamepadAxis::Count)> axes_{};
  Vector2 mouse_, lastTouchPosition_;
  std::vector<Touch> touches_;
  KeyBindings bindings_;
};

/// The running engine's input, for game code.
class Input {
 public:
  static bool GetKey(Key key);
  static bool GetKeyDown(Key key);
  static bool GetKeyUp(Key key);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButtonUp(int button);
  static Vector2 MousePosition();
  static int TouchCount();
  static Touch GetTouch(int index);
  static float GetAxis(std::string_view name);
  static bool GetButton(std::string_view action);
  static bool GetButtonDown(std::string_view action);
  static bool GetGamepadButtonDown(GamepadButton button);
};

}  // namespace kel
