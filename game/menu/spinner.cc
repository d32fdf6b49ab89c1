// The loading mark's turn.
#include "game/menu/spinner.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/time.h"
#include "engine/core/transform.h"

namespace kelvora {

// Adds the frame's share of the rate to the angle and wraps it with fmod, which keeps the sign, so
// a negative rate stays between -360 and 0.
void Spinner::Update() {
  angle_ = std::fmod(angle_ + degreesPerSecond * kel::Time::UnscaledDeltaTime(), 360.f);
  transform().SetLocalEulerAngles({0, 0, angle_});
}

}  // namespace kelvora
