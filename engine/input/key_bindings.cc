// The binding table of keyboard actions, and the names of keys and gamepad buttons.
#include <algorithm>
#include <array>
#include <cctype>

#include "engine/input/input.h"

namespace kel {
namespace {

// In the order of Key, from A; the letters, digits and function keys are made in KeyName.
constexpr std::array<std::string_view, static_cast<std::size_t>(Key::Count) - static_cast<std::size_t>(Key::Up)> kNamedKeys = {
    "Up", "Down", "Left", "Right", "Escape", "Enter", "Space", "Tab", "Backspace", "Left Shift", "Right Shift",
    "Left Ctrl", "Right Ctrl", "Left Alt", "Right Alt", "Caps Lock", "Insert", "Delete", "Home", "End", "Page Up",
    "Page Down", ",", ".", "/", ";", "'", "-", "=", "[", "]", "\\", "`"};

// In the order of GamepadButton, because GamepadButtonName indexes it with the enum's value: West
// is 2 and gives "X".
constexpr std::array<std::string_view, static_cast<std::size_t>(GamepadButton::Count)> kPadNames = {
    "A", "B", "X", "Y", "Back", "Start", "LB", "RB", "D-pad up", "D-pad down", "D-pad left", "D-pad right"};

// The letters, digits and function keys spelled out: one static table, filled on first use.
struct SpelledKeys {
  // Indexed by the Key value itself, so slot 0 (Unknown) stays empty: A is 1, Num0 is 27, F1 is 37
  // and F12 fills the last slot, 48.
  std::array<std::string, static_cast<std::size_t>(Key::Up)> names;
  SpelledKeys() {
    for (int i = 0; i < 26; ++i) names[static_cast<std::size_t>(Key::A) + static_cast<std::size_t>(i)] = std::string(1, static_cast<char>('A' + i));
    for (int i = 0; i < 10; ++i) names[static_cast<std::size_t>(Key::Num0) + static_cast<std::size_t>(i)] = std::string(1, static_cast<char>('0' + i));
    for (int i = 0; i < 12; ++i) names[static_cast<std::size_t>(Key::F1) + static_cast<std::size_t>(i)] = "F" + std::to_string(i + 1);
  }
};
const SpelledKeys kSpelled;

// The sizes are compared first, so std::equal cannot run past the end of b. The casts keep
// negative char values, undefined for std::tolower, out of it.
bool SameText(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

// Two tables meet at Key::Up (49): lower values index the spelled names directly, the rest are
// shifted down, so Left (51) reads entry 2 of kNamedKeys.
std::string_view KeyName(Key key) {
  auto i = static_cast<std::size_t>(key);
  if (key == Key::Unknown || key >= Key::Count) return {};
  if (key < Key::Up) return kSpelled.names[i];
  return kNamedKeys[i - static_cast<std::size_t>(Key::Up)];
}

// Asks KeyName for each key from A up, so both functions share one spelling; the first match wins.
Key KeyFromName(std::string_view name) {
  if (name.empty()) return Key::Unknown;
  for (int k = static_cast<int>(Key::A); k < static_cast<int>(Key::Count); ++k)
    if (SameText(KeyName(static_cast<Key>(k)), name)) return static_cast<Key>(k);
  return Key::Unknown;
}

std::string_view GamepadButtonName(GamepadButton button) {
  auto i = static_cast<std::size_t>(button);
  return i < kPadNames.size() ? kPadNames[i] : std::string_view();
}

KeyBindings::KeyBindings() {
  Define("Forward", Key::W);
  Define("Back", Key::S);
  Define("Left", Key::A);
  Define("Right", Key::D);
  Define("Jump", Key::Space);
}

// The match is exact, case included, unlike key names. The pointer leads into actions_, so a
// push_back can invalidate it.
KeyBindings::Action* KeyBindings::Find(std::string_view action) {
  auto it = std::find_if(actions_.begin(), actions_.end(), [action](const Action& a) { return a.name == action; });
  return it == actions_.end() ? nullptr : &*it;
}

const KeyBindings::Action* KeyBindings::Find(std::string_view action) const {
  return const_cast<KeyBindings*>(this)->Find(action);
}

void KeyBindings::Define(std::string_view action, Key defaultKey) {
  if (Action* known = Find(action)) {
    known->defaultKey = defaultKey;
    return;
  }
  // A new action takes its default unless another action already has that key.
  Key key = ActionOf(defaultKey).empty() ? defaultKey : Key::Unknown;
  // With only the built-in actions, Define("Dodge", Key::Space) stores no key, since Jump holds
  // Space, but keeps Space as the default.
  actions_.push_back({std::string(action), key, defaultKey});
}

// Binding Space to a new "Crouch" clears Jump's key and returns "Jump"; binding an action to the
// key it already has returns "".
std::string KeyBindings::Bind(std::string_view action, Key key) {
  if (!Find(action)) actions_.push_back({std::string(action), Key::Unknown, Key::Unknown});
  std::string previous;
  if (key != Key::Unknown)
    for (Action& a : actions_)
      if (a.key == key && a.name != action) {
        a.key = Key::Unknown;
        previous = a.name;
      }
  // Searched only now: a pointer taken before the push_back above could dangle.
  Find(action)->key = key;
  return previous;
}

Key KeyBindings::KeyOf(std::string_view action) const {
  const Action* a = Find(action);
  return a ? a->key : Key::Unknown;
}

std::string KeyBindings::ActionOf(Key key) const {
  // Actions without a key store Unknown too, so without this test the first of them would be
  // returned.
  if (key == Key::Unknown) return {};
  for (const Action& a : actions_)
    if (a.key == key) return a.name;
  return {};
}

void KeyBindings::ResetToDefaults() {
  for (Action& a : actions_) a.key = a.defaultKey;
}

}  // namespace kel
