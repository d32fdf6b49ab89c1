// GameObject look-ups and messages.
#include "engine/core/game_object.h"

#include "engine/core/engine.h"

namespace kel {

GameObject::GameObject(Key, std::string name) : name_(std::move(name)), transform_(*this) {}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
  // Setting the same layer again returns early, so the arrangement counter moves only on a real
  // change.
  if (layer == layer_) return;
  layer_ = layer;
  if (Engine::HasCurrent()) ++Engine::Current().arrangement_;
}

void GameObject::SendMessage(std::string_view method, const std::string& arg) {
  if (!activeInHierarchy_ || destroying_) return;
  // Receivers are collected before any handler runs, because a handler may add components and so
  // reallocate `components_` during the walk.
  std::vector<Ref<Behaviour>> receivers;
  for (auto& c : components_)
    if (auto* b = ComponentCast<Behaviour>(c.get())) receivers.emplace_back(b);
  // Each handle is resolved again just before its call, so a behaviour that an earlier handler
  // destroyed is skipped.
  for (auto& ref : receivers)
    if (Behaviour* b = ref.Get(); b && !b->IsDestroying()) b->ReceiveMessage(method, arg);
}

GameObject* GameObject::Find(std::string_view nameOrPath) {
  std::size_t slash = nameOrPath.find('/');
  // For "a/b/c" the root name is "a" and "b/c" goes to the transform's Find; without a slash,
  // `substr(0, npos)` keeps the whole name.
  std::string_view rootName = nameOrPath.substr(0, slash);
  GameObject* found = nullptr;
  ForEachObject([&](GameObject& go) {
    if (!go.activeInHierarchy_ || go.destroying_) return false;
    if (slash == std::string_view::npos) {
      if (go.name_ == nameOrPath) found = &go;
      return found != nullptr;
    }
    if (go.transform_.Parent() || go.name_ != rootName) return false;
    Transform* t = go.transform_.Find(nameOrPath.substr(slash + 1));
    // A missing or inactive child leaves `found` null, so the walk goes on to later roots with the
    // same name.
    if (t && t->gameObject().activeInHierarchy_) found = &t->gameObject();
    return found != nullptr;
  });
  return found;
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  GameObject* found = nullptr;
  ForEachObject([&](GameObject& go) {
    if (go.activeInHierarchy_ && !go.destroying_ && go.tag_ == tag) found = &go;
    return found != nullptr;
  });
  return found;
}

std::vector<GameObject*> GameObject::FindGameObjectsWithTag(std::string_view tag) {
  std::vector<GameObject*> out;
  ForEachObject([&](GameObject& go) {
    if (go.activeInHierarchy_ && !go.destroying_ && go.tag_ == tag) out.push_back(&go);
    // Returning false keeps the walk going, so matches come out in creation order.
    return false;
  });
  return out;
}

}  // namespace kel
