// Routines: C++20 coroutines that a behaviour runs over several frames.
//
//   Routine Blink(Ref<Image> image) {            // parameters by value
//     while (true) { image->SetEnabled(!image->Enabled()); co_await WaitForSeconds{0.5f}; }
//   }
//   StartCoroutine(Blink(image));
//
// A routine can wait for scaled seconds, real seconds, the next frame, the end of the frame,
// anything `Pollable` (a web request), a predicate, or another routine (which then runs nested
// and returns to the caller when it ends). Waits resume after Update; end-of-frame waits after
// drawing. Write routines as members or free functions with by-value parameters; never as
// capturing lambdas, and never put a capturing lambda in the same expression as a co_await.
#pragma once

#include <coroutine>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace kel {

/// Something a routine can wait for; polled once a frame on the main thread.
class Pollable {
 public:
  virtual ~Pollable() = default;
  virtual bool IsDone() const = 0;
};

struct RoutineHandle {
  std::uint64_t id = 0;
  explicit operator bool() const { return id != 0; }
  bool operator==(const RoutineHandle&) const = default;
};

namespace detail {
enum class WaitKind { None, NextFrame, ScaledSeconds, RealSeconds, EndOfFrame, Predicate, Poll };
struct Wait {
  WaitKind kind = WaitKind::None;
  double until = 0;        // scaled or real time at which the wait ends
  long long frame = 0;     // frame in which the wait began
  std::function<bool()> predicate;
  const Pollable* pollable = nullptr;
};
struct Task;
}  // namespace detail

class Routine {
 public:
  struct promise_type {
    detail::Wait wait;
    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(other.handle_) { other.handle_ = {}; }
  Routine& operator=(Routine&&) = delete;
  ~Routine() {
    if (handle_) handle_.destroy();
  }

  /// Hands the coroutine to the scheduler.
  Handle Release() {
    Handle h = handle_;
    handle_ = {};
    return h;
  }

  // Awaiting a routine runs it nested: the caller continues when it has finished.
  bool await_ready() const noexcept { return !handle_ || handle_.done(); }
  std::coroutine_handle<> await_suspend(Handle caller);
  void await_resume() const noexcept {}

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

namespace detail {
/// Base of the simple waits: stores the wait in the waiting routine's promise.
struct WaitAwaiter {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
};
}  // namespace detail

/// Waits `seconds` of scaled time (at least until the next frame). Time scale 0 holds it.
struct WaitForSeconds : detail::WaitAwaiter {
  float seconds = 0;
  explicit WaitForSeconds(float s) : seconds(s) {}
  void await_suspend(Routine::Handle h) const;
};

/// Waits `seconds` of real time, whatever the time scale.
struct WaitForSecondsRealtime : detail::WaitAwaiter {
  float seconds = 0;
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
  void await_suspend(Routine::Handle h) const;
};

/// Resumes in the next frame, after Update.
struct NextFrame : detail::WaitAwaiter {
  void await_suspend(Routine::Handle h) const;
};

/// Resumes after this frame has been drawn.
struct EndOfFrame : detail::WaitAwaiter {
  void await_suspend(Routine::Handle h) const;
};

/// Resumes in the first frame (from the next one on) in which `predicate` is true. Build the
/// predicate in its own statement before the co_await.
struct WaitUntil : detail::WaitAwaiter {
  std::function<bool()> predicate;
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
  void await_suspend(Routine::Handle h) const;
};

/// Resumes in the first frame (from the next one on) in which `target` is done. The target
/// must outlive the wait (keep it a local of the routine).
struct WaitFor : detail::WaitAwaiter {
  const Pollable* target;
  explicit WaitFor(const Pollable& t) : target(&t) {}
  void await_suspend(Routine::Handle h) const;
};

/// Runs routines for their owners. The engine steps it; game code uses Behaviour's API.
class RoutineScheduler {
 public:
  RoutineScheduler();
  ~RoutineScheduler();
  RoutineScheduler(const RoutineScheduler&) = delete;
  RoutineScheduler& operator=(const RoutineScheduler&) = delete;

  /// Starts `routine` for `owner` (any stable key) and runs it up to its first wait.
  RoutineHandle Start(const void* owner, Routine routine);
  void Stop(RoutineHandle handle);
  void StopOwnedBy(const void* owner);
  bool IsRunning(RoutineHandle handle) const;
  std::size_t Count() const;

  /// Resumes every routine whose wait has ended (all but end-of-frame waits).
  void RunDue();
  /// Resumes the routines waiting for the end of this frame.
  void RunEndOfFrame();
  /// Frees the frames of routines that finished or were stopped.
  void Sweep();

 private:
  void Resume(detail::Task& task);
  std::vector<std::unique_ptr<detail::Task>> tasks_;
  std::uint64_t nextId_ = 1;
};

}  // namespace kel
