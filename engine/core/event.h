// Event: a list of listeners called in the order they were added. A listener may name an
// owner object; it is dropped once that owner is destroyed, so no call reaches a dead object.
#pragma once

#include <functional>
#include <vector>

#include "engine/core/object.h"

namespace kel {

template <class... Args>
class Event {
 public:
  using Listener = std::function<void(Args...)>;

  /// Adds a listener; returns an id for Remove.
  int Add(Listener listener, ObjectId owner = {}) {
    int id = nextId_++;
    entries_.push_back({id, owner, std::move(listener)});
    return id;
  }
  void Remove(int id) {
    for (auto& e : entries_)
      if (e.id == id) e.removed = true;
  }
  /// Removes every listener (during a call, they stop being called).
  void Clear() {
    for (auto& e : entries_) e.removed = true;
    if (depth_ == 0) entries_.clear();
  }

  /// Calls every listener added before this call; listeners may add or remove others.
  void Invoke(Args... args) {
    ++depth_;
    std::size_t n = entries_.size();
    for (std::size_t i = 0; i < n; ++i) {
      Entry e = entries_[i];  // a copy: the listener may grow the list
      if (e.removed) continue;
      if (e.owner && !Object::Lookup(e.owner)) {
        entries_[i].removed = true;
        continue;
      }
      e.listener(args...);
    }
    // Only the outermost call compacts, so a listener that raises the same event again
    // cannot shift the entries under an outer walk.
    if (--depth_ == 0) std::erase_if(entries_, [](const Entry& e) { return e.removed; });
  }

 private:
  struct Entry {
    int id;
    ObjectId owner;
    Listener listener;
    bool removed = false;
  };
  std::vector<Entry> entries_;
  int nextId_ = 1;
  int depth_ = 0;
};

}  // namespace kel
