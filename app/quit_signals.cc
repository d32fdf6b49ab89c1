// Quitting on SIGINT and SIGTERM, through the engine.
#include "app/quit_signals.h"

#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include "engine/core/engine.h"
#include "engine/core/log.h"

namespace kelvora {
namespace {

// SIGUSR1 wakes the waiting thread when the game ends by itself.
sigset_t Signals() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGINT);
  sigaddset(&set, SIGTERM);
  sigaddset(&set, SIGUSR1);
  return set;
}

}  // namespace

void QuitOnSignals::BlockSignals() {
  sigset_t set = Signals();
  pthread_sigmask(SIG_BLOCK, &set, nullptr);
}

QuitOnSignals::QuitOnSignals(kel::Engine& engine) {
  thread_ = std::thread([&engine] {
    sigset_t set = Signals();
    bool quitting = false;
    while (true) {
      int sig = 0;
      if (sigwait(&set, &sig) != 0 || sig == SIGUSR1) return;
      if (quitting) {
        // Still running after a quit was asked for: the player insists.
        _exit(130);
      }
      quitting = true;
      kel::Log::Info(std::string("APP: ") + (sig == SIGINT ? "SIGINT" : "SIGTERM") + " received; quitting");
      engine.PostQuit();
    }
  });
}

QuitOnSignals::~QuitOnSignals() {
  pthread_kill(thread_.native_handle(), SIGUSR1);
  thread_.join();
}

}  // namespace kelvora
