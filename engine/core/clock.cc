// The real clock: steady time, and a sleep for the frame cap.
#include "engine/core/clock.h"

#include <chrono>
#include <thread>

namespace kel {
namespace {
double SteadySeconds() {
  using namespace std::chrono;
  return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

RealClock::RealClock() : origin_(SteadySeconds()) {}

double RealClock::Now() const { return SteadySeconds() - origin_; }

void RealClock::SleepUntil(double seconds) {
  double wait = seconds - Now();
  if (wait > 0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

}  // namespace kel
