// The routine scheduler: each task is a stack of coroutines (the outer routine and the
// nested ones it awaits); the top one's wait decides when the task resumes.
#include "engine/core/routine.h"

#include <algorithm>
#include <exception>
#include <string>

#include "engine/core/log.h"
#include "engine/core/time.h"

namespace kel {
namespace detail {

struct Task {
  std::uint64_t id = 0;
  const void* owner = nullptr;
  std::vector<Routine::Handle> stack;
  bool stopped = false;
  bool running = false;
  bool Finished() const { return stack.empty(); }
};

namespace {
// The task the scheduler is resuming; nested routines push themselves onto it.
thread_local Task* currentTask = nullptr;

void SetWait(Routine::Handle h, Wait wait) {
  wait.frame = Time::FrameCount();
  h.promise().wait = std::move(wait);
}
}  // namespace
}  // namespace detail

void Routine::promise_type::unhandled_exception() {
  try {
    throw;
  } catch (const std::exception& e) {
    Log::Error(std::string("ROUTINE: uncaught exception: ") + e.what());
  } catch (...) {
    Log::Error("ROUTINE: uncaught exception");
  }
}

std::coroutine_handle<> Routine::await_suspend(Handle caller) {
  caller.promise().wait = {};
  detail::Task* task = detail::currentTask;
  Handle child = Release();
  if (!task) {
    // Awaited outside the scheduler: nothing can step it, so run it to its first wait only.
    Log::Error("ROUTINE: a routine was awaited outside a running routine");
    child.destroy();
    return caller;
  }
  task->stack.push_back(child);
  return child;  // run the nested routine now
}

void WaitForSeconds::await_suspend(Routine::Handle h) const {
  detail::SetWait(h, {.kind = detail::WaitKind::ScaledSeconds, .until = Time::TimeSinceStart() + seconds});
}
void WaitForSecondsRealtime::await_suspend(Routine::Handle h) const {
  detail::SetWait(h, {.kind = detail::WaitKind::RealSeconds, .until = Time::RealtimeSinceStartup() + seconds});
}
void NextFrame::await_suspend(Routine::Handle h) const {
  detail::SetWait(h, {.kind = detail::WaitKind::NextFrame});
}
void EndOfFrame::await_suspend(Routine::Handle h) const {
  detail::SetWait(h, {.kind = detail::WaitKind::EndOfFrame});
}
void WaitUntil::await_suspend(Routine::Handle h) const {
  detail::SetWait(h, {.kind = detail::WaitKind::Predicate, .predicate = predicate});
}
void WaitFor::await_suspend(Routine::Handle h) const {
  detail::SetWait(h, {.kind = detail::WaitKind::Poll, .pollable = target});
}

RoutineScheduler::RoutineScheduler() = default;

RoutineScheduler::~RoutineScheduler() {
  for (auto& task : tasks_) task->stopped = true;
  Sweep();
}

RoutineHandle RoutineScheduler::Start(const void* owner, Routine routine) {
  auto task = std::make_unique<detail::Task>();
  task->id = nextId_++;
  task->owner = owner;
  task->stack.push_back(routine.Release());
  detail::Task& ref = *task;
  tasks_.push_back(std::move(task));
  Resume(ref);
  return {ref.id};
}

void RoutineScheduler::Resume(detail::Task& task) {
  detail::Task* previous = detail::currentTask;
  detail::currentTask = &task;
  task.running = true;
  // Run the top routine up to its next wait; each routine that finishes hands control back
  // to the routine that awaited it.
  task.stack.back().resume();
  while (!task.stack.empty()) {
    Routine::Handle top = task.stack.back();
    if (!top.done()) break;  // waiting
    top.destroy();
    task.stack.pop_back();
    if (task.stack.empty() || task.stopped) break;
    task.stack.back().resume();
  }
  task.running = false;
  detail::currentTask = previous;
}

namespace {
bool Due(const detail::Wait& wait, bool endOfFrame) {
  using detail::WaitKind;
  if (wait.kind == WaitKind::EndOfFrame) return endOfFrame;
  if (endOfFrame) return false;
  if (Time::FrameCount() <= wait.frame) return false;  // every wait lasts into the next frame
  switch (wait.kind) {
    case WaitKind::None:
    case WaitKind::NextFrame: return true;
    case WaitKind::ScaledSeconds: return Time::TimeSinceStart() >= wait.until;
    case WaitKind::RealSeconds: return Time::RealtimeSinceStartup() >= wait.until;
    case WaitKind::Predicate: return !wait.predicate || wait.predicate();
    case WaitKind::Poll: return !wait.pollable || wait.pollable->IsDone();
    case WaitKind::EndOfFrame: break;
  }
  return false;
}
}  // namespace

void RoutineScheduler::RunDue() {
  // Tasks started while this runs have already run their first slice; leave them for later.
  for (std::size_t i = 0, n = tasks_.size(); i < n; ++i) {
    detail::Task& task = *tasks_[i];
    if (task.stopped || task.Finished()) continue;
    if (Due(task.stack.back().promise().wait, false)) Resume(task);
  }
  Sweep();
}

void RoutineScheduler::RunEndOfFrame() {
  for (std::size_t i = 0, n = tasks_.size(); i < n; ++i) {
    detail::Task& task = *tasks_[i];
    if (task.stopped || task.Finished()) continue;
    detail::Wait& wait = task.stack.back().promise().wait;
    // Each task is visited once: one that waits for the end of the frame again from here
    // resumes at the end of the next frame.
    if (wait.kind == detail::WaitKind::EndOfFrame) Resume(task);
  }
  Sweep();
}

void RoutineScheduler::Sweep() {
  std::erase_if(tasks_, [](const std::unique_ptr<detail::Task>& task) {
    if (task->running) return false;
    if (!task->stopped && !task->Finished()) return false;
    // Destroy innermost first: a nested routine's frame never outlives its caller's.
    for (auto it = task->stack.rbegin(); it != task->stack.rend(); ++it) it->destroy();
    task->stack.clear();
    return true;
  });
}

void RoutineScheduler::Stop(RoutineHandle handle) {
  for (auto& task : tasks_)
    if (task->id == handle.id) task->stopped = true;
}

void RoutineScheduler::StopOwnedBy(const void* owner) {
  for (auto& task : tasks_)
    if (task->owner == owner) task->stopped = true;
}

bool RoutineScheduler::IsRunning(RoutineHandle handle) const {
  return std::any_of(tasks_.begin(), tasks_.end(), [&](const auto& task) {
    return task->id == handle.id && !task->stopped && !task->Finished();
  });
}

std::size_t RoutineScheduler::Count() const {
  return static_cast<std::size_t>(std::count_if(tasks_.begin(), tasks_.end(), [](const auto& task) {
    return !task->stopped && !task->Finished();
  }));
}

}  // namespace kel
