// The easing curves against Penner's values worked out by hand at quarter steps.
#include <gtest/gtest.h>

#include "engine/tween/tween.h"

namespace kel {
namespace {

// One row of the table: a curve, the name that must map to it and back, and its values at the
// three inner quarter steps.
struct Case {
  Ease ease;
  const char* name;
  float at[3];  // t = 0.25, 0.5, 0.75
};

TEST(Easing, PennerCurvesAtQuarterSteps) {
  // The rows check each other. An Out curve is its In curve turned round, Out(t) = 1 - In(1 - t):
  // OutQuad at 0.25 is 1 - 0.5625 = 0.4375. The first half of an InOut curve is the In curve at
  // half size, InOut(t) = In(2t) / 2: InOutQuad at 0.25 is 0.25 / 2 = 0.125. InOutBack and
  // InOutElastic do not follow this second rule. Back and Elastic values below 0 or above 1 are
  // intended.
  const Case cases[] = {
      {Ease::Linear, "linear", {0.250000f, 0.500000f, 0.750000f}},
      {Ease::InQuad, "easeInQuad", {0.062500f, 0.250000f, 0.562500f}},
      {Ease::OutQuad, "easeOutQuad", {0.437500f, 0.750000f, 0.937500f}},
      {Ease::InOutQuad, "easeInOutQuad", {0.125000f, 0.500000f, 0.875000f}},
      {Ease::InCubic, "easeInCubic", {0.015625f, 0.125000f, 0.421875f}},
      {Ease::OutCubic, "easeOutCubic", {0.578125f, 0.875000f, 0.984375f}},
      {Ease::InOutCubic, "easeInOutCubic", {0.062500f, 0.500000f, 0.937500f}},
      {Ease::InQuart, "easeInQuart", {0.003906f, 0.062500f, 0.316406f}},
      {Ease::OutQuart, "easeOutQuart", {0.683594f, 0.937500f, 0.996094f}},
      {Ease::InOutQuart, "easeInOutQuart", {0.031250f, 0.500000f, 0.968750f}},
      {Ease::InQuint, "easeInQuint", {0.000977f, 0.031250f, 0.237305f}},
      {Ease::OutQuint, "easeOutQuint", {0.762695f, 0.968750f, 0.999023f}},
      {Ease::InOutQuint, "easeInOutQuint", {0.015625f, 0.500000f, 0.984375f}},
      {Ease::InSine, "easeInSine", {0.076120f, 0.292893f, 0.617317f}},
      {Ease::OutSine, "easeOutSine", {0.382683f, 0.707107f, 0.923880f}},
      {Ease::InOutSine, "easeInOutSine", {0.146447f, 0.500000f, 0.853553f}},
      {Ease::InExpo, "easeInExpo", {0.005524f, 0.031250f, 0.176777f}},
      {Ease::OutExpo, "easeOutExpo", {0.823223f, 0.968750f, 0.994476f}},
      {Ease::InOutExpo, "easeInOutExpo", {0.015625f, 0.500000f, 0.984375f}},
      {Ease::InCirc, "easeInCirc", {0.031754f, 0.133975f, 0.338562f}},
      {Ease::OutCirc, "easeOutCirc", {0.661438f, 0.866025f, 0.968246f}},
      {Ease::InOutCirc, "easeInOutCirc", {0.066987f, 0.500000f, 0.933013f}},
      {Ease::InBack, "easeInBack", {-0.064137f, -0.087698f, 0.182590f}},
      {Ease::OutBack, "easeOutBack", {0.817410f, 1.087697f, 1.064137f}},
      {Ease::InOutBack, "easeInOutBack", {-0.099682f, 0.500000f, 1.099682f}},
      {Ease::InElastic, "easeInElastic", {-0.005524f, -0.015625f, 0.088388f}},
      {Ease::OutElastic, "easeOutElastic", {0.911612f, 1.015625f, 1.005524f}},
      {Ease::InOutElastic, "easeInOutElastic", {0.011969f, 0.500000f, 0.988031f}},
      {Ease::InBounce, "easeInBounce", {0.027344f, 0.234375f, 0.527344f}},
      {Ease::OutBounce, "easeOutBounce", {0.472656f, 0.765625f, 0.972656f}},
      {Ease::InOutBounce, "easeInOutBounce", {0.117188f, 0.500000f, 0.882812f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The ends must be exact, not near, so that a tween lands on its target. The plain InExpo
    // formula, 2^(10(t - 1)), would give about 0.001 at 0, so the ends need handling of their own.
    EXPECT_EQ(Evaluate(c.ease, 0.f), 0.f);
    EXPECT_EQ(Evaluate(c.ease, 1.f), 1.f);
    // The slack covers the table's six decimals and float error.
    EXPECT_NEAR(Evaluate(c.ease, 0.25f), c.at[0], 2e-5f);
    EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.at[1], 2e-5f);
    EXPECT_NEAR(Evaluate(c.ease, 0.75f), c.at[2], 2e-5f);
    // The lookup gives an optional, and an empty one is unequal to any curve; the assert then ends
    // the test at that row.
    ASSERT_EQ(EaseFromName(c.name), c.ease);
    EXPECT_EQ(EaseName(c.ease), c.name);
  }
  // Names are matched without regard to case, and an unknown name gives an empty optional, not a
  // default curve.
  EXPECT_EQ(EaseFromName("EASEOUTBACK"), Ease::OutBack);
  EXPECT_FALSE(EaseFromName("easeOutWobble").has_value());
}

}  // namespace
}  // namespace kel
