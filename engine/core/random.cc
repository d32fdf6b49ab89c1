// One Mersenne Twister per engine, seeded from the machine unless a seed is set.
#include "engine/core/random.h"

#include <random>

#include "engine/core/context.h"

namespace kel {
namespace {
struct RandomState {
  std::mt19937 gen{std::random_device{}()};
};

std::mt19937& Generator() { return ContextState<RandomState>().gen; }
}  // namespace

void Random::InitState(std::uint32_t seed) { Generator().seed(seed); }

int Random::Range(int minInclusive, int maxExclusive) {
  if (maxExclusive <= minInclusive) return minInclusive;
  return std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(Generator());
}

float Random::Range(float minInclusive, float maxInclusive) {
  if (maxInclusive <= minInclusive) return minInclusive;
  return std::uniform_real_distribution<float>(minInclusive, maxInclusive)(Generator());
}

float Random::Value() { return Range(0.f, 1.f); }

}  // namespace kel
