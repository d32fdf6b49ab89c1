// Robert Penner's easing curves, in their standard closed forms.
#include <array>
#include <cctype>
#include <cmath>
#include <string>

#include "engine/tween/tween.h"

namespace kel {
namespace {

constexpr float kPi = mathf::kPi;
constexpr float kBack = 1.70158f;

// Four parabolas of the same steepness `n`, each shifted so that neighbours meet at height 1. The
// first gets there at t = 1/2.75, where 7.5625 * t * t is 1.
float OutBounce(float t) {
  constexpr float n = 7.5625f, d = 2.75f;
  if (t < 1 / d) return n * t * t;
  if (t < 2 / d) {
    // Centres the second arc on its lowest point. At either end t is 0.5/2.75 away from it, which
    // gives 0.25 + 0.75 = 1; the later arcs work the same way with smaller dips.
    t -= 1.5f / d;
    return n * t * t + 0.75f;
  }
  if (t < 2.5f / d) {
    t -= 2.25f / d;
    return n * t * t + 0.9375f;
  }
  t -= 2.625f / d;
  return n * t * t + 0.984375f;
}

// `Evaluate` calls this with t strictly between 0 and 1, which keeps the square roots below real.
// The ends are left to `Evaluate` because some formulas miss them: InExpo would give 2^-10 at 0,
// not 0.
float Curve(Ease ease, float t) {
  switch (ease) {
    case Ease::Linear: return t;
    case Ease::InQuad: return t * t;
    case Ease::OutQuad: return t * (2 - t);
    case Ease::InOutQuad: return t < 0.5f ? 2 * t * t : -1 + (4 - 2 * t) * t;
    case Ease::InCubic: return t * t * t;
    case Ease::OutCubic: { float u = t - 1; return u * u * u + 1; }
    case Ease::InOutCubic: { float u = 2 * t - 2; return t < 0.5f ? 4 * t * t * t : 0.5f * u * u * u + 1; }
    case Ease::InQuart: return t * t * t * t;
    case Ease::OutQuart: { float u = t - 1; return 1 - u * u * u * u; }
    case Ease::InOutQuart: { float u = t - 1; return t < 0.5f ? 8 * t * t * t * t : 1 - 8 * u * u * u * u; }
    case Ease::InQuint: return t * t * t * t * t;
    case Ease::OutQuint: { float u = t - 1; return 1 + u * u * u * u * u; }
    case Ease::InOutQuint: { float u = t - 1; return t < 0.5f ? 16 * t * t * t * t * t : 1 + 16 * u * u * u * u * u; }
    case Ease::InSine: return 1 - std::cos(t * kPi / 2);
    case Ease::OutSine: return std::sin(t * kPi / 2);
    case Ease::InOutSine: return -(std::cos(kPi * t) - 1) / 2;
    case Ease::InExpo: return std::exp2(10 * (t - 1));
    case Ease::OutExpo: return 1 - std::exp2(-10 * t);
    case Ease::InOutExpo: return t < 0.5f ? std::exp2(20 * t - 10) / 2 : (2 - std::exp2(-20 * t + 10)) / 2;
    case Ease::InCirc: return 1 - std::sqrt(1 - t * t);
    case Ease::OutCirc: { float u = t - 1; return std::sqrt(1 - u * u); }
    case Ease::InOutCirc: {
      if (t < 0.5f) return (1 - std::sqrt(1 - 4 * t * t)) / 2;
      float u = -2 * t + 2;
      return (std::sqrt(1 - u * u) + 1) / 2;
    }
    // Dips below 0 before it rises: at t = 0.5 it is 0.25 * (1.35079 - 1.70158), about -0.088.
    // Callers get values outside 0 to 1 from the back and elastic curves.
    case Ease::InBack: return t * t * ((kBack + 1) * t - kBack);
    case Ease::OutBack: { float u = t - 1; return 1 + u * u * ((kBack + 1) * u + kBack); }
    case Ease::InOutBack: {
      constexpr float s = kBack * 1.525f;
      float u = 2 * t;
      if (u < 1) return u * u * ((s + 1) * u - s) / 2;
      u -= 2;
      return (u * u * ((s + 1) * u + s) + 2) / 2;
    }
    case Ease::InElastic: return -std::exp2(10 * t - 10) * std::sin((10 * t - 10.75f) * (2 * kPi / 3));
    case Ease::OutElastic: return std::exp2(-10 * t) * std::sin((10 * t - 0.75f) * (2 * kPi / 3)) + 1;
    case Ease::InOutElastic: {
      float c = 2 * kPi / 4.5f;
      if (t < 0.5f) return -(std::exp2(20 * t - 10) * std::sin((20 * t - 11.125f) * c)) / 2;
      return std::exp2(-20 * t + 10) * std::sin((20 * t - 11.125f) * c) / 2 + 1;
    }
    // The in-bounce is the out-bounce turned round in both time and value.
    case Ease::InBounce: return 1 - OutBounce(1 - t);
    case Ease::OutBounce: return OutBounce(t);
    // Each half runs a whole bounce at double speed and half height. At t = 0.25 the first half
    // takes OutBounce(0.5) = 0.765625 and returns about 0.117.
    case Ease::InOutBounce: return t < 0.5f ? (1 - OutBounce(1 - 2 * t)) / 2 : (1 + OutBounce(2 * t - 1)) / 2;
  }
  // Reached when `ease` holds a value that is none of the enumerators; it then acts as linear.
  return t;
}

// Must stay in the order of the `Ease` enumerators: `EaseFromName` casts an index here to an
// `Ease`, and `EaseName` does the reverse.
constexpr std::array<std::string_view, 31> kNames = {
    "linear",
    "easeInQuad", "easeOutQuad", "easeInOutQuad",
    "easeInCubic", "easeOutCubic", "easeInOutCubic",
    "easeInQuart", "easeOutQuart", "easeInOutQuart",
    "easeInQuint", "easeOutQuint", "easeInOutQuint",
    "easeInSine", "easeOutSine", "easeInOutSine",
    "easeInExpo", "easeOutExpo", "easeInOutExpo",
    "easeInCirc", "easeOutCirc", "easeInOutCirc",
    "easeInBack", "easeOutBack", "easeInOutBack",
    "easeInElastic", "easeOutElastic", "easeInOutElastic",
    "easeInBounce", "easeOutBounce", "easeInOutBounce",
};

}  // namespace

float Evaluate(Ease ease, float t) {
  if (!(t > 0)) return 0;  // also NaN
  if (t >= 1) return 1;
  return Curve(ease, t);
}

std::optional<Ease> EaseFromName(std::string_view name) {
  for (std::size_t i = 0; i < kNames.size(); ++i) {
    std::string_view n = kNames[i];
    // Equal lengths let the loop below index both names with one counter.
    if (n.size() != name.size()) continue;
    bool same = true;
    for (std::size_t k = 0; k < n.size() && same; ++k)
      same = std::tolower(static_cast<unsigned char>(n[k])) == std::tolower(static_cast<unsigned char>(name[k]));
    if (same) return static_cast<Ease>(i);
  }
  return std::nullopt;
}

std::string_view EaseName(Ease ease) {
  auto i = static_cast<std::size_t>(ease);
  return i < kNames.size() ? kNames[i] : "linear";
}

}  // namespace kel
