// Clocks that drive the frame loop, and the device's wall clock.
#pragma once

#include <memory>

#include "engine/core/date_time.h"

namespace kel {

/// The engine's source of real time.
class Clock {
 public:
  virtual ~Clock() = default;
  /// Seconds since an arbitrary origin; never decreases.
  virtual double Now() const = 0;
  /// Called once at the start of each frame, before Now() is read for it.
  virtual void BeginFrame() {}
  /// Blocks until Now() >= `seconds` (a frame cap). Virtual clocks return at once.
  virtual void SleepUntil(double seconds) = 0;
};

/// The machine's monotonic clock.
class RealClock final : public Clock {
 public:
  RealClock();
  double Now() const override;
  void SleepUntil(double seconds) override;

 private:
  double origin_;
};

/// A clock that moves only by whole frames (and by Advance), so every timed rule runs
/// deterministically and fast in tests and headless runs.
class VirtualClock final : public Clock {
 public:
  explicit VirtualClock(double frameStepSeconds = 1.0 / 60.0) : step_(frameStepSeconds) {}
  // Frames are counted and multiplied, not summed, so 30 frames of 1/60 s are exactly 0.5 s.
  double Now() const override { return origin_ + static_cast<double>(frames_) * step_; }
  void BeginFrame() override { ++frames_; }
  void SleepUntil(double) override {}
  /// Jumps forward by `seconds` (a long stall, a device asleep).
  void Advance(double seconds) { origin_ += seconds; }
  void SetFrameStep(double seconds) {
    origin_ = Now();
    frames_ = 0;
    step_ = seconds;
  }
  double FrameStep() const { return step_; }

 private:
  double origin_ = 0;
  long long frames_ = 0;
  double step_;
};

/// The device's local date and time. By default the system's; tests and tools can set it,
/// after which it moves on with the engine's real time.
class WallClock {
 public:
  explicit WallClock(const Clock& clock) : clock_(&clock) {}
  DateTime Now() const;
  void Set(DateTime now);
  void UseSystem() { fixed_ = false; }

 private:
  const Clock* clock_;
  bool fixed_ = false;
  DateTime base_;
  double clockAtSet_ = 0;
};

}  // namespace kel
