// The main-thread dispatcher. A lock is held only to append or to take the first entry, never
// while work runs, so queued work may queue more.
#include "game/services/main_thread.h"

#include <optional>

namespace kelvora {
namespace {

constexpr float kDrainInterval = 0.01f;

template <class T>
std::optional<T> TakeFirst(std::deque<T>& queue, std::mutex& lock) {
  std::lock_guard guard(lock);
  if (queue.empty()) return std::nullopt;
  T first = std::move(queue.front());
  queue.pop_front();
  return first;
}

}  // namespace

void MainThread::Call(std::function<void(std::any)> function, std::any argument) {
  std::lock_guard guard(callsLock);
  calls.push_back({std::move(function), std::move(argument)});
}

void MainThread::Call(std::function<void()> function) {
  std::lock_guard guard(functionsLock);
  functions.push_back(std::move(function));
}

void MainThread::Start() { StartCoroutine(Dispatch()); }

void MainThread::OnDestroy() {
  {
    std::lock_guard guard(callsLock);
    calls.clear();
  }
  std::lock_guard guard(functionsLock);
  functions.clear();
}

// Real-time waits: queued work keeps flowing while the game is paused (time scale 0).
kel::Routine MainThread::Dispatch() {
  co_await kel::WaitForSecondsRealtime(kDrainInterval);
  while (true) {
    while (auto record = TakeFirst(calls, callsLock)) record->function(std::move(record->argument));
    while (auto function = TakeFirst(functions, functionsLock)) (*function)();
    co_await kel::WaitForSecondsRealtime(kDrainInterval);
  }
}

}  // namespace kelvora
