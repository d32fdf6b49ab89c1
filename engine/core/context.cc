// The context's slots and the set-up context kept while no engine runs.
#include "engine/core/context.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <utility>

#include "engine/core/engine.h"

namespace kel {

std::size_t Context::NextSlot() {
  static std::atomic<std::size_t> next{0};
  const std::size_t slot = next++;
  if (slot >= kMaxSlots) {
    std::fprintf(stderr, "CONTEXT: more than %zu kinds of state; raise Context::kMaxSlots\n", kMaxSlots);
    std::abort();
  }
  return slot;
}

void Context::Make(std::size_t slot, std::unique_ptr<Holder0> state) {
  states_[slot] = std::move(state);
  std::lock_guard<std::mutex> lock(madeLock_);
  made_.push_back(slot);
}

Context::~Context() { Clear(); }

void Context::Clear() {
  // A state may still read an older one while it goes (a store flushing through the log).
  while (!made_.empty()) {
    std::size_t slot = made_.back();
    made_.pop_back();
    std::unique_ptr<Holder0> going = std::move(states_[slot]);  // out of its slot first
    going.reset();
  }
}

void Context::Swap(Context& other) noexcept {
  states_.swap(other.states_);
  made_.swap(other.made_);
}

Context& SetUpContext() {
  // The one holder of process state while no engine runs; it is empty again once an engine
  // has taken it over.
  static Context setUp;
  return setUp;
}

namespace detail {
namespace {
struct RunStaticEntry {
  const void* self;
  void (*restore)(const void*);
};
// Filled during static initialisation, read at each engine's teardown; never shrinks.
std::vector<RunStaticEntry>& RunStatics() {
  static std::vector<RunStaticEntry> entries;
  return entries;
}
}  // namespace

void RegisterRunStatic(const void* self, void (*restore)(const void*)) { RunStatics().push_back({self, restore}); }

void RestoreRunStatics() {
  for (const RunStaticEntry& e : RunStatics()) e.restore(e.self);
}
}  // namespace detail

Context& CurrentContext() { return Engine::HasCurrent() ? Engine::Current().GetContext() : SetUpContext(); }

}  // namespace kel
