// Context: the state the engine's modules, add-ons and stand-ins keep between calls — the
// application's identity, the current preference store, the screen size, the render settings,
// the random generator, the services' stand-ins and the like. The running `Engine` owns one,
// so creating an engine gives a clean world and destroying it leaves nothing behind; a second
// engine in the same process starts as the first did.
//
// What is set while no engine runs (the executable's set-up: identity, settings, store) is
// kept in the set-up context and handed to the next engine created, which then owns it.
//
// The main thread's, but for one thing: while the main thread opens the window, a start-up
// helper may make and use other states of the set-up context (the settings, the store). A
// state's place never moves once made, so each thread may make and use states of its own types
// at the same time; no two threads use one state at once. The log and the network worker are
// shared with other threads and stay the process's own (see log.h, net.h), as does the table of
// object handles: its generations are what make a `Ref` left from an earlier engine read null in
// the next; so does the transforms' change count, for the same reason (transform.h). The
// component classes' numbers and the casts learned between them are facts about the program's
// classes, the same in every engine (component.h).
#pragma once

#include <array>
#include <cstddef>
#include <memory>
#include <mutex>
#include <vector>

namespace kel {

class Context {
 public:
  Context() = default;
  /// Destroys the states in the reverse order of their making.
  ~Context();
  Context(const Context&) = delete;
  Context& operator=(const Context&) = delete;

  /// The state of type `T`, value-initialised on first use. The reference lives as long as
  /// this context; do not keep it across frames.
  template <class T>
  T& Get() {
    const std::size_t slot = SlotOf<T>();
    if (!states_[slot]) Make(slot, std::make_unique<Holder<T>>());
    return static_cast<Holder<T>*>(states_[slot].get())->value;
  }

  /// Whether a state of type `T` has been made.
  template <class T>
  bool Has() const {
    return states_[SlotOf<T>()] != nullptr;
  }

  /// Destroys every state (reverse order of making); the context is empty afterwards.
  void Clear();
  /// Exchanges the states of two contexts.
  void Swap(Context& other) noexcept;

 private:
  struct Holder0 {
    virtual ~Holder0() = default;
  };
  template <class T>
  struct Holder final : Holder0 {
    T value{};
  };
  // Room for every state type of the program (about fifty today); a type past it stops the
  // program at its first use, naming the limit.
  static constexpr std::size_t kMaxSlots = 256;
  static std::size_t NextSlot();
  void Make(std::size_t slot, std::unique_ptr<Holder0> state);
  // Each state type's index, fixed on its first use (so also safe during start-up).
  template <class T>
  static std::size_t SlotOf() {
    static const std::size_t slot = NextSlot();
    return slot;
  }

  std::array<std::unique_ptr<Holder0>, kMaxSlots> states_;  // by slot; null where not made
  std::mutex madeLock_;                                     // guards made_ while states are made
  std::vector<std::size_t> made_;                           // slots in the order they were made
};

/// The running engine's context; the set-up context while no engine runs.
Context& CurrentContext();
/// The context kept while no engine runs; an engine takes it over when it is created.
Context& SetUpContext();

/// The state of type `T` in the current context (see Context::Get).
template <class T>
T& ContextState() {
  return CurrentContext().Get<T>();
}

namespace detail {
void RegisterRunStatic(const void* self, void (*restore)(const void*));
/// Sets every registered run static back (the engine's teardown).
void RestoreRunStatics();
}  // namespace detail

/// Ties a static field that a game's design names (a vehicle name the menu and the level share,
/// a replay flag) to the run: when the running engine goes, the field is set back to the value
/// it had when this was made, so a second engine starts as the first did. Define one at
/// namespace scope beside the field's owner, e.g.
/// `const kel::RunStatic kVnameForTheRun(PurchaseChecr::vname);`. The field must outlive it.
template <class T>
class RunStatic {
 public:
  explicit RunStatic(T& field) : field_(field), initial_(field) { detail::RegisterRunStatic(this, &Restore); }
  RunStatic(const RunStatic&) = delete;
  RunStatic& operator=(const RunStatic&) = delete;

 private:
  static void Restore(const void* self) {
    const auto* s = static_cast<const RunStatic*>(self);
    s->field_ = s->initial_;
  }

  T& field_;
  const T initial_;
};

}  // namespace kel
