// The object registry behind `Ref`: a slot table with generations and a free list.
#include "engine/core/object.h"

#include <vector>

namespace kel {
namespace {

struct Slot {
  Object* object = nullptr;
  std::uint32_t generation = 1;
};

struct Registry {
  std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 is reserved for null
  std::vector<std::uint32_t> freeList;
  std::size_t live = 0;

  ObjectId Add(Object* object) {
    std::uint32_t index;
    if (!freeList.empty()) {
      index = freeList.back();
      freeList.pop_back();
    } else {
      index = static_cast<std::uint32_t>(slots.size());
      slots.emplace_back();
    }
    slots[index].object = object;
    ++live;
    return {index, slots[index].generation};
  }

  void Remove(ObjectId id) {
    Slot& slot = slots[id.index];
    slot.object = nullptr;
    ++slot.generation;  // every Ref to the old generation now reads null
    freeList.push_back(id.index);
    --live;
  }
};

Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

Object::Object() : id_(TheRegistry().Add(this)) {}
Object::Object(const Object&) : id_(TheRegistry().Add(this)) {}
Object::~Object() { TheRegistry().Remove(id_); }

Object* Object::Lookup(ObjectId id) {
  Registry& r = TheRegistry();
  if (id.index == 0 || id.index >= r.slots.size()) return nullptr;
  const Slot& slot = r.slots[id.index];
  return slot.generation == id.generation ? slot.object : nullptr;
}

std::size_t Object::LiveCount() { return TheRegistry().live; }

}  // namespace kel
