// Components and behaviours: what game code attaches to game objects, and the hooks the
// engine calls on them.
//
// The lifecycle, in call order:
//   Awake        once, when the component first exists on an active object (during a scene
//                build or an Instantiate: after the whole build, in creation order). Also
//                called for a disabled behaviour.
//   OnEnable     after Awake, and whenever the behaviour becomes enabled and active again.
//   Start        once, at the start of the first frame in which the behaviour is enabled and
//                active; a behaviour created during a frame starts in the next frame.
//   FixedUpdate  every fixed step (0.02 s of scaled time), before physics.
//   OnTriggerEnter / OnTriggerExit / OnCollisionEnter   after each physics step.
//   Update       every frame, also while the time scale is 0.
//   LateUpdate   every frame, after routines and delayed calls.
//   OnDisable    when disabled, deactivated, or before OnDestroy.
//   OnDestroy    once, when the destruction takes effect at the end of the frame.
//   OnApplicationPause(paused) / OnApplicationFocus(focused) / OnApplicationQuit
//                platform events, at the start of the frame; every live behaviour hears them.
// Frame hooks are called only on started, enabled behaviours of active objects that are not
// being destroyed.
#pragma once

#include <climits>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/object.h"
#include "engine/core/routine.h"

namespace kel {

class GameObject;
class Transform;
class Collider;
struct Collision;
class Engine;

namespace detail {
// Numbers for the classes components are made of and looked up as: dense, from 1, given on
// first use. With them a look-up compares numbers and reads a table instead of walking the
// class tree (`dynamic_cast`) for every component it passes. These are facts about the
// program's classes, the same for every engine, so they are kept with the classes and not in
// an engine's context. Main thread only, as components are.
std::uint32_t NextClassNumber();
template <class T>
struct ClassNumber {
  static inline std::uint32_t value = 0;
};
template <class T>
std::uint32_t ClassNumberOf() {
  std::uint32_t& n = ClassNumber<T>::value;
  if (n == 0) n = NextClassNumber();
  return n;
}
// Per class looked up as (T), by the number of a component's own class: how far the T part
// of such a component lies from its Component part, in bytes, or whether it has none. Learned
// from the first component of that class looked up as T.
inline constexpr std::int32_t kCastUnknown = INT_MIN, kCastNone = INT_MIN + 1;
template <class T>
struct CastsTo {
  static inline std::vector<std::int32_t> byClass;
};
}  // namespace detail

class Component : public Object {
 public:
  Component() = default;
  Component(const Component& other);
  ~Component() override = default;

  /// The object this component is attached to; valid while the component lives.
  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  /// The owning object's name.
  const std::string& Name() const;
  bool CompareTag(std::string_view tag) const;

  template <class T>
  T* GetComponent() const;
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <class T>
  T* GetComponentInParent() const;

  /// Whether this component has been destroyed or is about to be at the end of the frame.
  bool IsDestroying() const { return destroying_; }
  /// The number of this component's own class (see ComponentCast); 0 for none known.
  std::uint32_t ClassNumber() const { return classNumber_; }

  virtual void Awake() {}
  virtual void OnDestroy() {}

  /// Called on a copy made by Instantiate: point handles into the copied hierarchy at the
  /// copies. Handles to objects outside it are left alone.
  virtual void RemapReferences(const ObjectRemap&) {}

 private:
  friend class GameObject;
  friend class Engine;
  friend class Behaviour;
  GameObject* gameObject_ = nullptr;
  bool awoken_ = false;
  bool destroying_ = false;
  std::uint32_t classNumber_ = 0;  // set by AddComponent and CloneComponent
  std::unique_ptr<Component> (*cloner_)(const Component&) = nullptr;
};

namespace detail {
template <class T>
T* LearnCast(Component* c) {
  T* t = dynamic_cast<T*>(c);
  const std::uint32_t k = c->ClassNumber();
  if (k == 0) return t;
  std::vector<std::int32_t>& table = CastsTo<T>::byClass;
  if (table.size() <= k) table.resize(k + 1, kCastUnknown);
  table[k] = t ? static_cast<std::int32_t>(reinterpret_cast<char*>(t) - reinterpret_cast<char*>(c)) : kCastNone;
  return t;
}
/// Whether components of class number `k` are known not to be T.
template <class T>
bool KnownNotA(std::uint32_t k) {
  const std::vector<std::int32_t>& table = CastsTo<T>::byClass;
  return k != 0 && k < table.size() && table[k] == kCastNone;
}
}  // namespace detail

/// `dynamic_cast<T*>(c)`, for a component: the component as T, or null when it is not one
/// (or `c` is null). After the first component of a class, a number compare and a table read.
template <class T>
T* ComponentCast(Component* c) {
  if (!c) return nullptr;
  const std::vector<std::int32_t>& table = detail::CastsTo<T>::byClass;
  const std::uint32_t k = c->ClassNumber();
  if (k != 0 && k < table.size()) {
    const std::int32_t offset = table[k];
    if (offset == detail::kCastNone) return nullptr;
    if (offset != detail::kCastUnknown) return reinterpret_cast<T*>(reinterpret_cast<char*>(c) + offset);
  }
  return detail::LearnCast<T>(c);
}
template <class T>
const T* ComponentCast(const Component* c) {
  return ComponentCast<T>(const_cast<Component*>(c));
}

class Behaviour : public Component {
 public:
  Behaviour() = default;
  Behaviour(const Behaviour& other);
  ~Behaviour() override;

  bool Enabled() const { return enabled_; }
  /// Enables or disables the behaviour; calls OnEnable/OnDisable when that changes whether
  /// it is active and enabled.
  void SetEnabled(bool enabled);
  /// Enabled, on an object active in the hierarchy.
  bool IsActiveAndEnabled() const;  // defined in game_object.h

  virtual void OnEnable() {}
  virtual void Start() {}
  // The frame hooks a behaviour does not override are not called again after the first time:
  // the base versions below note that they were reached (so an override never calls them).
  virtual void FixedUpdate() { unusedHooks_ |= kFixedUpdateHook; }
  virtual void Update() { unusedHooks_ |= kUpdateHook; }
  virtual void LateUpdate() { unusedHooks_ |= kLateUpdateHook; }
  virtual void OnDisable() {}
  virtual void OnTriggerEnter(Collider&) {}
  virtual void OnTriggerExit(Collider&) {}
  virtual void OnCollisionEnter(const Collision&) {}
  virtual void OnApplicationPause(bool) {}
  virtual void OnApplicationFocus(bool) {}
  virtual void OnApplicationQuit() {}

  /// Runs `routine` as this behaviour's routine: its body runs at once up to its first wait.
  /// It stops when this behaviour is destroyed or its object is deactivated. Refused (with a
  /// log line) on an inactive object.
  RoutineHandle StartCoroutine(Routine routine);
  void StopCoroutine(RoutineHandle handle);
  void StopAllCoroutines();

  /// Message handlers: the names SendMessage and Invoke reach. Register in the constructor or
  /// Awake; a handler is a member function taking `const std::string&` or nothing.
  template <class T>
  void RegisterMessage(std::string name, void (T::*method)(const std::string&)) {
    messages_.push_back({std::move(name), [method](Behaviour& self, const std::string& arg) {
                           (static_cast<T&>(self).*method)(arg);
                         }});
  }
  template <class T>
  void RegisterMessage(std::string name, void (T::*method)()) {
    messages_.push_back({std::move(name), [method](Behaviour& self, const std::string&) {
                           (static_cast<T&>(self).*method)();
                         }});
  }
  /// Runs the handler of that name, if this behaviour has one. True when it had one.
  bool ReceiveMessage(std::string_view name, const std::string& arg);

  /// Calls the handler `method` after `delaySeconds` of scaled time.
  void Invoke(std::string_view method, float delaySeconds);
  /// Calls `method` after `delaySeconds`, then every `repeatSeconds` of scaled time.
  void InvokeRepeating(std::string_view method, float delaySeconds, float repeatSeconds);
  void CancelInvoke(std::string_view method);
  void CancelInvoke();
  bool IsInvoking(std::string_view method) const;

 private:
  friend class GameObject;
  friend class Engine;
  struct Message {
    std::string name;
    std::function<void(Behaviour&, const std::string&)> handler;
  };
  enum : std::uint8_t { kFixedUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4, kNoHooks = 7 };
  bool enabled_ = true;
  bool started_ = false;
  std::uint8_t unusedHooks_ = 0;  // the frame hooks found not overridden
  std::uint64_t attachOrder_ = 0;  // the engine's count of behaviours attached, at this one
  bool enableCalled_ = false;  // OnEnable ran and OnDisable has not yet
  std::vector<Message> messages_;
};

}  // namespace kel
