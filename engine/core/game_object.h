// GameObject: a named thing in a scene with a transform and components.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/core/transform.h"

namespace kel {

class GameObject final : public Object {
 public:
  /// Creates an empty, active root object in the scene being built (or the active scene).
  /// The engine owns it; keep a `Ref<GameObject>` to hold on to it across frames.
  static GameObject* Create(std::string name = "GameObject");

  ~GameObject() override;

  const std::string& Name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& Tag() const { return tag_; }
  void SetTag(std::string tag) { tag_ = std::move(tag); }
  bool CompareTag(std::string_view tag) const { return tag_ == tag; }
  /// Layer 0 to 31; physics ray casts filter on it.
  int Layer() const { return layer_; }
  /// A new layer counts as a change of the engine's arrangement.
  void SetLayer(int layer);

  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  bool ActiveSelf() const { return activeSelf_; }
  /// Active itself and all its parents.
  bool ActiveInHierarchy() const { return activeInHierarchy_; }
  /// Activating calls Awake (first time) and OnEnable down the subtree; deactivating calls
  /// OnDisable and stops the subtree's routines.
  void SetActive(bool active);
  /// Whether Destroy has been called on this object or a parent.
  bool IsDestroying() const { return destroying_; }
  /// Marked to survive scene loads (see DontDestroyOnLoad).
  bool IsPersistent() const;

  /// Adds a component built from `args`. On an active object outside a scene build it is
  /// awoken (and enabled) before this returns.
  template <class T, class... Args>
  T* AddComponent(Args&&... args) {
    static_assert(std::is_base_of_v<Component, T>, "components derive from Component");
    auto component = std::make_unique<T>(std::forward<Args>(args)...);
    T* raw = component.get();
    raw->classNumber_ = detail::ClassNumberOf<T>();
    if constexpr (std::is_copy_constructible_v<T>) raw->cloner_ = &CloneAs<T>;
    Attach(std::move(component));
    return raw;
  }

  template <class T>
  T* GetComponent() const {
    for (auto& c : components_)
      if (!c->destroying_)
        if (T* t = ComponentCast<T>(c.get())) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponents() const {
    std::vector<T*> out;
    for (auto& c : components_)
      if (!c->destroying_)
        if (T* t = ComponentCast<T>(c.get())) out.push_back(t);
    return out;
  }
  /// This object's or a descendant's (depth first), skipping inactive objects unless asked.
  template <class T>
  T* GetComponentInChildren(bool includeInactive = false) const {
    if (!includeInactive && !activeInHierarchy_) return nullptr;
    if (T* t = GetComponent<T>()) return t;
    for (Transform* child : transform_.Children())
      if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
    return nullptr;
  }
  template <class T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
    std::vector<T*> out;
    CollectInChildren<T>(out, includeInactive);
    return out;
  }
  /// This object's or the nearest parent's.
  template <class T>
  T* GetComponentInParent() const {
    for (const Transform* t = &transform_; t; t = t->Parent())
      if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
  }
  const std::vector<std::unique_ptr<Component>>& Components() const { return components_; }
  /// Attaches a copy of `component` (Instantiate's step); null, with a log line, for a
  /// component type that cannot be copied.
  Component* CloneComponent(const Component& component);

  /// Calls the handler named `method` on every behaviour of this object that has one (enabled
  /// or not); nothing happens on an inactive object or when no behaviour has that handler.
  void SendMessage(std::string_view method, const std::string& arg = {});

  /// The first active object with this name; "a/b" finds child "b" of root "a".
  static GameObject* Find(std::string_view nameOrPath);
  static GameObject* FindWithTag(std::string_view tag);
  static std::vector<GameObject*> FindGameObjectsWithTag(std::string_view tag);
  template <class T>
  static T* FindObjectOfType(bool includeInactive = false) {
    if (!includeInactive) {  // the first of the index, which is in creation order
      const std::vector<void*>& found = ActiveOfType(
          detail::ClassNumberOf<T>(), [](Component& c) -> void* { return ComponentCast<T>(&c); }, &detail::KnownNotA<T>);
      return found.empty() ? nullptr : static_cast<T*>(found.front());
    }
    T* found = nullptr;
    ForEachObject([&](GameObject& go) {
      if (!go.destroying_) found = go.GetComponent<T>();
      return found != nullptr;
    });
    return found;
  }
  /// In creation order. Active ones come from the engine's index by type, which is kept
  /// until an object or component is added, destroyed, activated or deactivated.
  template <class T>
  static std::vector<T*> FindObjectsOfType(bool includeInactive = false) {
    std::vector<T*> out;
    if (!includeInactive) {
      const std::vector<void*>& found = ActiveOfType(
          detail::ClassNumberOf<T>(), [](Component& c) -> void* { return ComponentCast<T>(&c); }, &detail::KnownNotA<T>);
      out.reserve(found.size());
      for (void* t : found) out.push_back(static_cast<T*>(t));
      return out;
    }
    ForEachObject([&](GameObject& go) {
      if (!go.destroying_)
        for (T* t : go.GetComponents<T>()) out.push_back(t);
      return false;
    });
    return out;
  }

  struct Key {
   private:
    friend class Engine;
    Key() = default;
  };
  /// Objects are made by the engine (Create, Instantiate, scene builders).
  GameObject(Key, std::string name);

 private:
  friend class Engine;
  friend class Transform;
  template <class T>
  static std::unique_ptr<Component> CloneAs(const Component& c) {
    return std::make_unique<T>(static_cast<const T&>(c));
  }
  template <class T>
  void CollectInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (!includeInactive && !activeInHierarchy_) return;
    for (T* t : GetComponents<T>()) out.push_back(t);
    for (Transform* child : transform_.Children())
      child->gameObject().CollectInChildren<T>(out, includeInactive);
  }
  // Calls `fn` on every object in creation order until it returns true (objects made meanwhile
  // are left out).
  template <class Fn>
  static void ForEachObject(Fn&& fn) {
    const std::vector<std::unique_ptr<GameObject>>& objects = AllObjects();
    for (std::size_t i = 0, n = objects.size(); i < n; ++i)
      if (fn(*objects[i])) return;
  }
  static const std::vector<std::unique_ptr<GameObject>>& AllObjects();
  // The components of active objects that `cast` turns into the type numbered `type` (as
  // void*), not being destroyed; from the engine's index, rebuilt when components of a class
  // that may be of the type came, went, woke or slept (`knownNot` rules classes out).
  static const std::vector<void*>& ActiveOfType(std::uint32_t type, void* (*cast)(Component&),
                                                bool (*knownNot)(std::uint32_t classNumber));
  void Attach(std::unique_ptr<Component> component);
  void OnParentChanged();

  std::string name_;
  std::string tag_ = "Untagged";
  int layer_ = 0;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = true;
  bool destroying_ = false;
  bool persistent_ = false;  // set on roots by DontDestroyOnLoad
  Transform transform_;
  std::vector<std::unique_ptr<Component>> components_;
};

/// Destroys the object and its children at the end of the frame (OnDisable, then OnDestroy).
/// With a delay, after that many seconds of scaled time. Null is ignored.
void Destroy(GameObject* object, float delaySeconds = 0.f);
/// Destroys one component at the end of the frame.
void Destroy(Component* component);
/// Keeps the object's root (and so the object) alive across scene loads.
void DontDestroyOnLoad(GameObject* object);
/// A copy of `original` and its children with copies of their components, as a root (or
/// under `parent`) at the given world position and rotation. Handles inside the copy are
/// remapped (Component::RemapReferences). Components get Awake and OnEnable once the whole
/// copy exists.
GameObject* Instantiate(const GameObject& original, Vector3 positionWS, Quaternion rotationWS,
                        Transform* parent = nullptr);
GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
/// SendMessage to the first active object named `objectName`; no such object is not an error.
void SendMessage(std::string_view objectName, std::string_view method, const std::string& arg = {});

inline bool Behaviour::IsActiveAndEnabled() const {
  return enabled_ && gameObject_ && gameObject_->ActiveInHierarchy();
}

template <class T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
template <class T>
T* Component::GetComponentInChildren(bool includeInactive) const {
  return gameObject_->GetComponentInChildren<T>(includeInactive);
}
template <class T>
T* Component::GetComponentInParent() const {
  return gameObject_->GetComponentInParent<T>();
}

}  // namespace kel
