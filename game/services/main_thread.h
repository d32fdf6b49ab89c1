// MainThread: the dispatcher that brings work from other threads (download completions, ad
// network callbacks) onto the main thread. Any thread may queue; the dispatcher's routine
// drains both queues every 0.01 s of real time, calls first, then functions, each in the
// order queued.
#pragma once

#include <any>
#include <deque>
#include <functional>
#include <mutex>

#include "engine/core/component.h"

namespace kelvora {

class MainThread : public kel::Behaviour {
 public:
  /// Queues `function(argument)` for the main thread. Any thread.
  static void Call(std::function<void(std::any)> function, std::any argument);
  /// Queues `function()` for the main thread. Any thread.
  static void Call(std::function<void()> function);

  void Start() override;
  /// Work still queued goes with the dispatcher: it may name objects that are gone.
  void OnDestroy() override;

 private:
  struct CallRecord {
    std::function<void(std::any)> function;
    std::any argument;
  };
  kel::Routine Dispatch();

  static inline std::deque<CallRecord> calls;
  static inline std::deque<std::function<void()>> functions;
  static inline std::mutex callsLock;
  static inline std::mutex functionsLock;
};

}  // namespace kelvora
