// A small level for vehicle tests and benchmarks: level ground, a ramp, scenery, parked
// vehicles and one driven vehicle. Call inside a scene builder.
#pragma once

#include <vector>

#include "engine/core/game_object.h"

namespace kel::test {

struct TestLevelDef {
  /// Static colliders in all: the ground, the ramp and scenery boxes.
  int staticColliders = 200;
  int parkedVehicles = 36;
};

struct TestLevel {
  GameObject* ground = nullptr;
  GameObject* ramp = nullptr;
  GameObject* driven = nullptr;  ///< at (0, 1, -20), facing the ramp along +Z
  std::vector<GameObject*> parked;
};

/// The ramp rises along +Z from z = 10 (height 0) to z = 20 (height 2.5), 8 m wide.
TestLevel BuildTestLevel(const TestLevelDef& def = {});

/// A static triangle-mesh slope, `width` wide, falling from `height` at z = 0 to 0 at z = `length`.
GameObject* BuildSlope(float width, float length, float height);

}  // namespace kel::test
