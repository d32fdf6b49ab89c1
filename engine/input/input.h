// Input: keys, mouse, touches and gamepad, as the game reads them during a frame.
// Backends (the window) and tests queue device events; they take effect at the start of the
// next frame, so "went down this frame" is true for exactly one frame.
#pragma once

#include <array>
#include <mutex>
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
  Count
};

enum class GamepadButton { South, East, West, North, Back, Start, LeftShoulder, RightShoulder, DpadUp, DpadDown, DpadLeft, DpadRight, Count };
enum class GamepadAxis { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger, Count };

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
  /// "Horizontal" (A/D, arrows, left stick) and "Vertical" (W/S, arrows, left stick), -1 to 1;
  /// 0 for any other name.
  float GetAxis(std::string_view name) const;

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
  static bool GetGamepadButtonDown(GamepadButton button);
};

}  // namespace kel
