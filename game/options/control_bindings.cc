// The game's controls, stored and bound.
#include "game/options/control_bindings.h"

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "engine/prefs/prefs.h"
#include "game/localization/language_handler.h"
#include "game/services/plugin_manager.h"

namespace kelvora {
namespace {

const ControlAction* Find(std::string_view action) {
  for (const ControlAction& a : kControlActions)
    if (action == a.action) return &a;
  // Null tells the caller the action is not in the table: Rebind refuses such an action, and its
  // toast shows the raw name instead.
  return nullptr;
}

// `text` with every "{name}" replaced by `value`.
std::string Fill(std::string text, std::string_view name, const std::string& value) {
  const std::string mark = "{" + std::string(name) + "}";
  // The search resumes behind the inserted value, so a value that itself contains the mark is not
  // expanded again and the loop ends.
  for (auto at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
    text.replace(at, mark.size(), value);
  return text;
}

void Toast(const std::string& text) {
  // With no hub the toast is dropped; Rebind still returns its text.
  if (PluginManager* hub = PluginManager::Instance.Get()) hub->ShowToast(text);
}

}  // namespace

bool IsReservedKey(kel::Key key) {
  using K = kel::Key;
  switch (key) {
    // Unknown counts as reserved too, so Rebind cannot be used to leave an action without a key.
    case K::Unknown: case K::Escape: case K::Return: case K::Up: case K::Down: case K::Left: case K::Right:
    case K::F11: case K::F12: return true;
    default: return false;
  }
}

std::string BindingPrefKey(std::string_view action) { return "Desktop.key." + std::string(action); }

void ControlBindings::DefineActions(kel::KeyBindings& bindings) {
  for (const ControlAction& a : kControlActions) bindings.Define(a.action, a.defaultKey);
}

void ControlBindings::Load(const kel::PreferenceStore& prefs, kel::KeyBindings& bindings) {
  DefineActions(bindings);
  // Resetting first means an action with no stored key, or a refused one, ends on its default and
  // not on a key left from earlier.
  bindings.ResetToDefaults();
  for (const ControlAction& a : kControlActions) {
    const std::string prefKey = BindingPrefKey(a.action);
    if (!prefs.HasKey(prefKey)) continue;
    const std::string name = prefs.GetString(prefKey);
    const kel::Key key = kel::KeyFromName(name);
    // An empty name is the stored form of "no key", so it skips this check and is bound like the
    // rest.
    if (!name.empty() && (key == kel::Key::Unknown || IsReservedKey(key))) {
      kel::Log::Warning("OPTIONS: The stored key '" + name + "' of " + a.action + " is not one to bind; " +
                        std::string(kel::KeyName(a.defaultKey)) + " is used");
      continue;
    }
    bindings.Bind(a.action, key);
  }
}

std::optional<std::string> ControlBindings::Rebind(kel::PreferenceStore& prefs, kel::KeyBindings& bindings, std::string_view action,
                                                   kel::Key key) {
  if (!Find(action)) return std::nullopt;
  if (IsReservedKey(key)) {
    std::string text = Fill(Translated("{key} is kept for the menus"), "key", KeyText(key));
    Toast(text);
    return text;
  }
  // Bind hands back the action that held the key before, or an empty name if none did; the store
  // has to follow both changes.
  const std::string previous = bindings.Bind(action, key);
  prefs.SetString(BindingPrefKey(action), kel::KeyName(key));
  if (previous.empty()) return std::nullopt;
  // Stored as empty, not deleted: after Jump takes W, a missing entry for Forward would make Load
  // treat W as Forward's key again.
  prefs.SetString(BindingPrefKey(previous), "");
  const ControlAction* old = Find(previous);
  std::string text = Translated("{key} was taken from {action}");
  // The key is filled in before the action, and both come already translated.
  text = Fill(Fill(text, "key", KeyText(key)), "action", Translated(old ? old->nameKey : previous));
  Toast(text);
  return text;
}

void ControlBindings::ResetToDefaults(kel::PreferenceStore& prefs, kel::KeyBindings& bindings) {
  DefineActions(bindings);
  // An absent entry reads as the default, so deleting is enough and no default is written to the
  // store.
  for (const ControlAction& a : kControlActions) prefs.DeleteKey(BindingPrefKey(a.action));
  bindings.ResetToDefaults();
}

std::string ControlBindings::KeyText(kel::Key key) {
  if (key == kel::Key::Unknown) return Translated("None");
  return std::string(kel::KeyName(key));
}

std::string ControlBindings::KeyTextOf(std::string_view action) {
  kel::KeyBindings& bindings = kel::Engine::Current().Input().Bindings();
  DefineActions(bindings);  // an action not read yet is on its default key
  return KeyText(bindings.KeyOf(action));
}

}  // namespace kelvora
