// Rotations: Euler angles round-trip and turn vectors as a left-handed, Y-up engine does.
#include <gtest/gtest.h>

#include "engine/core/math.h"

namespace kel {
namespace {

// Checks rotations and an affine matrix by what they do to vectors. The comparison is per
// component with a tolerance, 1e-3 by default, since float trigonometry rarely lands on exact
// values.
void ExpectNear(Vector3 a, Vector3 b, float tol = 1e-3f) {
  EXPECT_NEAR(a.x, b.x, tol);
  EXPECT_NEAR(a.y, b.y, tol);
  EXPECT_NEAR(a.z, b.z, tol);
}

TEST(MathTest, EulerAnglesRoundTrip) {
  const Vector3 cases[] = {{0, 0, 0}, {30, 0, 0}, {0, 45, 0}, {0, 0, 60}, {10, 20, 30}, {350, 180, 5}, {80, 270, 45}};
  for (Vector3 e : cases) {
    Quaternion q = Quaternion::Euler(e);
    Quaternion back = Quaternion::Euler(q.EulerAngles());
    // Compares rotations and not angle triples, as different triples can name one rotation: a
    // pitch of 350 may come back as -10.
    EXPECT_LT(Quaternion::Angle(q, back), 0.05f) << e.x << "," << e.y << "," << e.z;
  }
  ExpectNear(Quaternion::Euler(10, 20, 30).EulerAngles(), {10, 20, 30});
}

TEST(MathTest, RotationsTurnVectors) {
  struct Case {
    Vector3 euler, in, out;
  } cases[] = {
      {{0, 90, 0}, {0, 0, 1}, {1, 0, 0}},   // yaw right: forward becomes right
      {{90, 0, 0}, {0, 0, 1}, {0, -1, 0}},  // pitch down
      {{0, 0, 90}, {1, 0, 0}, {0, 1, 0}},   // roll
  };
  for (const Case& c : cases) ExpectNear(Quaternion::Euler(c.euler) * c.in, c.out);
}

TEST(MathTest, LookRotationFacesTheDirection) {
  Quaternion q = Quaternion::LookRotation({1, 0, 1});
  ExpectNear(q * Vector3::Forward(), Vector3{1, 0, 1}.Normalized());
  // Forward alone would leave the roll about it free; up pins it.
  ExpectNear(q * Vector3::Up(), {0, 1, 0});
}

TEST(MathTest, AffineInverseUndoesTheMatrix) {
  // The uneven scale matters: with it, transposing the 3x3 part would not undo the matrix.
  Matrix4 m = Matrix4::TRS({1, 2, 3}, Quaternion::Euler(10, 40, 70), {2, 3, 4});
  ExpectNear(m.InverseAffine().MultiplyPoint(m.MultiplyPoint({5, -6, 7})), {5, -6, 7});
}

}  // namespace
}  // namespace kel
