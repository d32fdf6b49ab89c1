// Engine objects and the weak handles that refer to them across frames.
//
// Every engine object (game objects, components) has an `ObjectId`: a slot index and the
// slot's generation. A `Ref<T>` keeps only the id, so once the object is destroyed the handle
// reads null instead of dangling. Index 0 is never handed out, so a default id is null.
#pragma once

#include <cassert>
#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <unordered_map>

namespace kel {

struct ObjectId {
  std::uint32_t index = 0;
  std::uint32_t generation = 0;
  constexpr bool operator==(const ObjectId&) const = default;
  constexpr explicit operator bool() const { return index != 0; }
};

class Object;

/// Maps ids of a copied hierarchy's originals to the ids of their copies (see Instantiate).
class ObjectRemap {
 public:
  void Add(ObjectId from, ObjectId to) { map_[Key(from)] = to; }
  /// The copy's id for `id`, or `id` itself when it was not part of the copied hierarchy.
  ObjectId Map(ObjectId id) const {
    auto it = map_.find(Key(id));
    return it == map_.end() ? id : it->second;
  }

 private:
  static std::uint64_t Key(ObjectId id) { return (std::uint64_t{id.generation} << 32) | id.index; }
  std::unordered_map<std::uint64_t, ObjectId> map_;
};

/// Base of everything a `Ref` can point at. Registered on construction, unregistered on
/// destruction; main thread only.
class Object {
 public:
  Object();
  /// A copy is a new object with an id of its own.
  Object(const Object&);
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  ObjectId Id() const { return id_; }

  /// The live object of `id`, or null when it has been destroyed.
  static Object* Lookup(ObjectId id);
  /// How many engine objects are alive (tests and diagnostics).
  static std::size_t LiveCount();

 private:
  ObjectId id_;
};

/// A weak handle: reads null once its object is destroyed. Cheap to copy; holds no ownership.
template <class T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* object) : id_(object ? object->Id() : ObjectId{}) {}
  template <class U>
    requires std::is_convertible_v<U*, T*>
  Ref(const Ref<U>& other) : Ref(other.Get()) {}

  /// The object, or null once it is destroyed. Valid for the current call only.
  T* Get() const { return static_cast<T*>(Object::Lookup(id_)); }
  T* operator->() const {
    T* p = Get();
    assert(p && "stale or null Ref used");
    return p;
  }
  T& operator*() const { return *operator->(); }
  explicit operator bool() const { return Get() != nullptr; }
  bool operator==(const Ref& o) const { return id_ == o.id_; }
  bool operator==(std::nullptr_t) const { return Get() == nullptr; }
  ObjectId Id() const { return id_; }
  void Reset() { id_ = {}; }
  /// Points the handle at the copy of its object when a hierarchy is instantiated.
  void Remap(const ObjectRemap& remap) { id_ = remap.Map(id_); }

 private:
  ObjectId id_;
};

}  // namespace kel
