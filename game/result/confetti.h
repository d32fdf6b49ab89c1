// Confetti: the level-complete page's burst of paper strips. Each time its object is shown it
// throws its strips up from the bottom edge of its rect; they tumble and fall out of sight on
// scaled time, then rest hidden until the next showing.
#pragma once

#include <random>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/math.h"
#include "engine/core/object.h"
#include "engine/ui/rect_transform.h"

namespace kelvora {

class Confetti : public kel::Behaviour {
 public:
  /// Strips made on the first showing.
  int count = 90;
  /// Canvas units per second squared pulling the strips down.
  float gravity = 900.f;

  void OnEnable() override;
  void Update() override;

 private:
  struct Strip {
    kel::Ref<kel::RectTransform> rect;
    kel::Vector2 velocity;
    float spinDegPerSecond = 0;
    float angleDeg = 0;
  };
  void Make();
  std::vector<Strip> strips_;
  std::minstd_rand rng_{20241224u};  // its own sequence, so it draws nothing from the game's
};

}  // namespace kelvora
