// Random: the game's seedable random numbers (one generator, main thread).
#pragma once

#include <cstdint>

namespace kel {

class Random {
 public:
  /// Restarts the sequence; the same seed gives the same numbers.
  static void InitState(std::uint32_t seed);
  /// An integer in [minInclusive, maxExclusive); minInclusive when the range is empty.
  static int Range(int minInclusive, int maxExclusive);
  /// A float in [minInclusive, maxInclusive].
  static float Range(float minInclusive, float maxInclusive);
  /// A float in [0, 1].
  static float Value();
};

}  // namespace kel
