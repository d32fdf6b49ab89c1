// Spinner: turns its object about the screen's axis at a steady rate on real time, so a
// loading mark keeps turning while the game waits (also with the time scale at 0).
#pragma once

#include "engine/core/component.h"

namespace kelvora {

class Spinner : public kel::Behaviour {
 public:
  /// Degrees per second; negative turns clockwise.
  float degreesPerSecond = -300.f;
  void Update() override;

 private:
  float angle_ = 0;
};

}  // namespace kelvora
