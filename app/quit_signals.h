// QuitOnSignals: Ctrl-C (SIGINT) and SIGTERM end the game as the window's close button does —
// the engine's quit runs at the start of the next frame (every behaviour's OnApplicationQuit:
// the record is saved), the loop ends and the run report is written. A second signal while
// the first quit is still under way ends the process at once.
#pragma once

#include <thread>

namespace kel {
class Engine;
}

namespace kelvora {

class QuitOnSignals {
 public:
  /// Blocks SIGINT and SIGTERM in the calling thread and every thread it starts afterwards;
  /// call first in main, before any thread exists.
  static void BlockSignals();
  /// Waits for the signals on a thread of its own, which posts the engine's quit.
  explicit QuitOnSignals(kel::Engine& engine);
  /// Stops waiting; call before the engine ends.
  ~QuitOnSignals();
  QuitOnSignals(const QuitOnSignals&) = delete;
  QuitOnSignals& operator=(const QuitOnSignals&) = delete;

 private:
  std::thread thread_;
};

}  // namespace kelvora
