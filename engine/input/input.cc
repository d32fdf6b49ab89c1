// Input state: queued device events applied once per frame.
#include "engine/input/input.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include "engine/core/engine.h"

namespace kel {

// Edges are set only on a real change, so a repeated press while held does nothing. They add up
// within a frame: a press and a release applied together leave down and up both true and held
// false.
void InputState::ButtonState::Apply(bool pressed) {
  if (pressed && !held) down = true;
  if (!pressed && held) up = true;
  held = pressed;
}

// The Queue methods only append under the lock and leave the button state untouched until
// BeginFrame. All devices share one queue, so their events are applied in the order they were
// queued.
void InputState::QueueKey(Key key, bool down) {
  std::lock_guard lock(mutex_);
  queue_.push_back({Event::KeyEv, static_cast<int>(key), down, {}, 0});
}
void InputState::QueueMouseButton(int button, bool down) {
  std::lock_guard lock(mutex_);
  queue_.push_back({Event::MouseButtonEv, button, down, {}, 0});
}
void InputState::QueueMouseMove(Vector2 position) {
  std::lock_guard lock(mutex_);
  queue_.push_back({Event::MouseMoveEv, 0, false, position, 0});
}
void InputState::QueueGamepadButton(GamepadButton button, bool down) {
  std::lock_guard lock(mutex_);
  queue_.push_back({Event::PadButtonEv, static_cast<int>(button), down, {}, 0});
}
void InputState::QueueGamepadAxis(GamepadAxis axis, float value) {
  std::lock_guard lock(mutex_);
  queue_.push_back({Event::PadAxisEv, static_cast<int>(axis), false, {}, value});
}

// Reads the press and consumes it: the first caller in a frame gets true, and later reads of the
// down edge get false unless another press is applied. The held state and the up edge stay as they
// are.
bool InputState::UseKeyDown(Key key) {
  ButtonState& b = keys_[Index(key)];
  bool wasDown = b.down;
  b.down = false;
  return wasDown;
}

bool InputState::UseGamepadButtonDown(GamepadButton button) {
  ButtonState& b = pad_[static_cast<std::size_t>(button)];
  bool wasDown = b.down;
  b.down = false;
  return wasDown;
}

// Turns the queued events into this frame's state. Edges from the previous frame are cleared
// first, then events are applied in order, and the touch is derived last because it needs the
// final mouse position and button edges. Held states, the mouse position and axis values carry
// over when no event changes them.
void InputState::BeginFrame() {
  std::vector<Event> events;
  {
    std::lock_guard lock(mutex_);
    // Swapping keeps the lock short; anything queued from here on waits for the next BeginFrame.
    events.swap(queue_);
  }
  auto clearEdges = [](auto& buttons) {
    for (auto& b : buttons) b.down = b.up = false;
  };
  clearEdges(keys_);
  clearEdges(mouseButtons_);
  clearEdges(pad_);
  for (const Event& e : events) {
    switch (e.kind) {
      case Event::KeyEv:
        // Codes arrive as plain integers, so each kind is checked against its array before
        // indexing, and out-of-range codes are dropped. For keys, code 0 is dropped too.
        if (e.code > 0 && e.code < static_cast<int>(Key::Count)) keys_[static_cast<std::size_t>(e.code)].Apply(e.down);
        break;
      case Event::MouseButtonEv:
        if (e.code >= 0 && e.code < 3) mouseButtons_[static_cast<std::size_t>(e.code)].Apply(e.down);
        break;
      case Event::MouseMoveEv: mouse_ = e.position; break;
      case Event::PadButtonEv:
        if (e.code >= 0 && e.code < static_cast<int>(GamepadButton::Count)) pad_[static_cast<std::size_t>(e.code)].Apply(e.down);
        break;
      case Event::PadAxisEv:
        if (e.code >= 0 && e.code < static_cast<int>(GamepadAxis::Count))
          axes_[static_cast<std::size_t>(e.code)] = std::clamp(e.value, -1.f, 1.f);
        break;
    }
  }
  // The left mouse button is finger 0.
  touches_.clear();
  const ButtonState& left = mouseButtons_[0];
  // The up edge counts as well, so the frame of the release still reports a touch, with phase
  // Ended, although held is already false.
  if (left.held || left.down || left.up) {
    Touch t;
    t.position = mouse_;
    // A new touch starts with no movement. If the mouse goes from (10, 10) to (50, 50) in the
    // frame of the press, the delta is zero rather than (40, 40).
    t.deltaPosition = left.down ? Vector2{} : mouse_ - lastTouchPosition_;
    t.phase = left.down ? TouchPhase::Began
              : left.up ? TouchPhase::Ended
              : (t.deltaPosition == Vector2{} ? TouchPhase::Stationary : TouchPhase::Moved);
    touches_.push_back(t);
  }
  // Updated even without a touch, so a later delta covers one frame of movement only.
  lastTouchPosition_ = mouse_;
}

// Button numbers outside 0 to 2 read as not pressed.
bool InputState::GetMouseButton(int b) const { return b >= 0 && b < 3 && mouseButtons_[static_cast<std::size_t>(b)].held; }
bool InputState::GetMouseButtonDown(int b) const { return b >= 0 && b < 3 && mouseButtons_[static_cast<std::size_t>(b)].down; }
bool InputState::GetMouseButtonUp(int b) const { return b >= 0 && b < 3 && mouseButtons_[static_cast<std::size_t>(b)].up; }

float InputState::GetAxis(std::string_view name) const {
  // The bound key of each direction, and the arrow key that always moves that way too.
  auto keyAxis = [this](std::string_view negative, Key negativeArrow, std::string_view positive, Key positiveArrow) {
    float v = 0;
    // The bound key and its arrow count once even when both are held, and opposite directions
    // cancel to 0.
    if (GetButton(negative) || GetKey(negativeArrow)) v -= 1;
    if (GetButton(positive) || GetKey(positiveArrow)) v += 1;
    return v;
  };
  float keys = 0, stick = 0;
  if (name == "Horizontal") {
    keys = keyAxis("Left", Key::Left, "Right", Key::Right);
    stick = GetGamepadAxis(GamepadAxis::LeftX);
  } else if (name == "Vertical") {
    keys = keyAxis("Back", Key::Down, "Forward", Key::Up);
    stick = -GetGamepadAxis(GamepadAxis::LeftY);  // sticks report down as positive
  } else {
    return 0;
  }
  // The stronger source wins and the two are never added; a tie goes to the keys. Keys at 1 with
  // the stick at -0.6 give 1, while keys at 0 with the stick at 0.3 give 0.3. Opposite keys that
  // cancel therefore leave the stick in control.
  return std::fabs(stick) > std::fabs(keys) ? stick : keys;
}

// The binding is looked up on each call, and an action whose key is Unknown reads as not pressed.
bool InputState::GetButton(std::string_view action) const {
  Key key = bindings_.KeyOf(action);
  return key != Key::Unknown && GetKey(key);
}
bool InputState::GetButtonDown(std::string_view action) const {
  Key key = bindings_.KeyOf(action);
  return key != Key::Unknown && GetKeyDown(key);
}
bool InputState::GetButtonUp(std::string_view action) const {
  Key key = bindings_.KeyOf(action);
  return key != Key::Unknown && GetKeyUp(key);
}

// The static Input calls forward to the current engine's InputState, so an engine must be running
// when they are used.
bool Input::GetButton(std::string_view action) { return Engine::Current().Input().GetButton(action); }
bool Input::GetButtonDown(std::string_view action) { return Engine::Current().Input().GetButtonDown(action); }
bool Input::GetKey(Key key) { return Engine::Current().Input().GetKey(key); }
bool Input::GetGamepadButtonDown(GamepadButton button) { return Engine::Current().Input().GetGamepadButtonDown(button); }
bool Input::GetKeyDown(Key key) { return Engine::Current().Input().GetKeyDown(key); }
bool Input::GetKeyUp(Key key) { return Engine::Current().Input().GetKeyUp(key); }
bool Input::GetMouseButton(int b) { return Engine::Current().Input().GetMouseButton(b); }
bool Input::GetMouseButtonDown(int b) { return Engine::Current().Input().GetMouseButtonDown(b); }
bool Input::GetMouseButtonUp(int b) { return Engine::Current().Input().GetMouseButtonUp(b); }
Vector2 Input::MousePosition() { return Engine::Current().Input().MousePosition(); }
int Input::TouchCount() { return static_cast<int>(Engine::Current().Input().Touches().size()); }
Touch Input::GetTouch(int index) {
  const auto& touches = Engine::Current().Input().Touches();
  assert(index >= 0 && index < static_cast<int>(touches.size()));
  // With asserts compiled out, at() still throws on a bad index. The touch is returned by value,
  // so it remains usable after BeginFrame rebuilds the list.
  return touches.at(static_cast<std::size_t>(index));
}
float Input::GetAxis(std::string_view name) { return Engine::Current().Input().GetAxis(name); }

}  // namespace kel
