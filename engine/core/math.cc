// Quaternion and matrix arithmetic.
#include "engine/core/math.h"

#include <algorithm>

namespace kel {

// Quaternions store half the angle, so 90 degrees about Up gives roughly (0, 0.707, 0, 0.707).
Quaternion Quaternion::AngleAxis(float deg, Vector3 axis) {
  Vector3 n = axis.Normalized();
  float half = deg * mathf::kDeg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(float xDeg, float yDeg, float zDeg) {
  // Z first, then X, then Y: q = qy * qx * qz. Each as AngleAxis about its (unit) axis makes it.
  auto about = [](float deg, Vector3 axis) {
    float half = deg * mathf::kDeg2Rad * 0.5f;
    float s = std::sin(half);
    return Quaternion{axis.x * s, axis.y * s, axis.z * s, std::cos(half)};
  };
  return about(yDeg, Vector3::Up()) * about(xDeg, Vector3::Right()) * about(zDeg, Vector3::Forward());
}

namespace {
// fmod keeps the sign of its input, so -90 stays -90 and becomes 270 by adding one turn.
float Wrap360(float deg) {
  float r = std::fmod(deg, 360.f);
  if (r < 0.f) r += 360.f;
  // A tiny negative such as -1e-6 rounds to exactly 360 after the addition; this brings it back to
  // 0 and keeps the range half-open.
  if (r >= 360.f) r -= 360.f;
  return r;
}
}  // namespace

Vector3 Quaternion::EulerAngles() const {
  // Inverse of q = qy * qx * qz. Matrix elements of the rotation:
  Quaternion q = Normalized();
  float m12 = 2.f * (q.y * q.z - q.w * q.x);  // row 1, col 2
  // Rounding can push the sine just past 1, where asin would return NaN.
  float sx = std::clamp(-m12, -1.f, 1.f);
  float ex = std::asin(sx);
  float ey, ez;
  // Y and Z are read from elements that all carry a factor cos(X). Beyond about 89.2 degrees of
  // pitch these are too close to zero for atan2 to give a steady angle.
  if (std::fabs(sx) < 0.9999f) {
    float m02 = 2.f * (q.x * q.z + q.w * q.y);
    float m22 = 1.f - 2.f * (q.x * q.x + q.y * q.y);
    float m10 = 2.f * (q.x * q.y + q.w * q.z);
    float m11 = 1.f - 2.f * (q.x * q.x + q.z * q.z);
    ey = std::atan2(m02, m22);
    ez = std::atan2(m10, m11);
  } else {
    // Gimbal lock: Z is folded into Y.
    float m00 = 1.f - 2.f * (q.y * q.y + q.z * q.z);
    float m20 = 2.f * (q.x * q.z - q.w * q.y);
    // Only the combined turn is recoverable here: Euler(90, 50, 20) reads back as (90, 30, 0), the
    // same rotation.
    ey = std::atan2(-m20, m00);
    ez = 0.f;
  }
  return {Wrap360(ex * mathf::kRad2Deg), Wrap360(ey * mathf::kRad2Deg), Wrap360(ez * mathf::kRad2Deg)};
}

Quaternion Quaternion::LookRotation(Vector3 forward, Vector3 up) {
  Vector3 f = forward.Normalized();
  if (f.SqrMagnitude() < 1e-8f) return Identity();
  Vector3 r = Vector3::Cross(up, f).Normalized();
  // `up` is parallel to the view direction, as when looking straight up with the default `up`, so
  // the right axis is built from world forward instead.
  if (r.SqrMagnitude() < 1e-8f) r = Vector3::Cross(Vector3::Forward(), f).Normalized();
  Vector3 u = Vector3::Cross(f, r);
  // Columns r, u, f form the rotation matrix.
  float m00 = r.x, m01 = u.x, m02 = f.x;
  float m10 = r.y, m11 = u.y, m12 = f.y;
  float m20 = r.z, m21 = u.z, m22 = f.z;
  // The trace equals 4w² - 1. Each branch divides by four times a component known to be large, so
  // no division comes near zero. A half turn about Y has trace -1 and lands in the m11 branch with
  // s = 4, giving (0, 1, 0, 0).
  float trace = m00 + m11 + m22;
  Quaternion q;
  if (trace > 0.f) {
    float s = std::sqrt(trace + 1.f) * 2.f;
    q = {(m21 - m12) / s, (m02 - m20) / s, (m10 - m01) / s, 0.25f * s};
  } else if (m00 > m11 && m00 > m22) {
    float s = std::sqrt(1.f + m00 - m11 - m22) * 2.f;
    q = {0.25f * s, (m01 + m10) / s, (m02 + m20) / s, (m21 - m12) / s};
  } else if (m11 > m22) {
    float s = std::sqrt(1.f + m11 - m00 - m22) * 2.f;
    q = {(m01 + m10) / s, 0.25f * s, (m12 + m21) / s, (m02 - m20) / s};
  } else {
    float s = std::sqrt(1.f + m22 - m00 - m11) * 2.f;
    q = {(m02 + m20) / s, (m12 + m21) / s, 0.25f * s, (m10 - m01) / s};
  }
  return q.Normalized();
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  t = mathf::Clamp01(t);
  float d = Dot(a, b);
  // q and -q are the same rotation; flipping one makes the blend take the shorter arc.
  if (d < 0.f) {
    b = {-b.x, -b.y, -b.z, -b.w};
    d = -d;
  }
  // Nearly equal rotations would divide by a sine close to zero, and a dot rounded above 1 would
  // make acos NaN. A straight blend is accurate enough here but shortens the quaternion, hence the
  // renormalizing.
  if (d > 0.9995f) {
    Quaternion r{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t, a.z + (b.z - a.z) * t, a.w + (b.w - a.w) * t};
    return r.Normalized();
  }
  float theta = std::acos(d);
  float s = std::sin(theta);
  float wa = std::sin((1.f - t) * theta) / s, wb = std::sin(t * theta) / s;
  return {a.x * wa + b.x * wb, a.y * wa + b.y * wb, a.z * wa + b.z * wb, a.w * wa + b.w * wb};
}

float Quaternion::Angle(Quaternion a, Quaternion b) {
  // The absolute value treats q and -q as equal, so the result stays within 0 to 180 degrees.
  float d = std::min(std::fabs(Dot(a.Normalized(), b.Normalized())), 1.f);
  return d > 0.999999f ? 0.f : 2.f * std::acos(d) * mathf::kRad2Deg;
}

// Scales first, then rotates, then translates: the first three columns are the rotated axes
// stretched by `s`, the fourth is `t`.
Matrix4 Matrix4::TRS(Vector3 t, Quaternion r, Vector3 s) {
  Vector3 cx = r * Vector3{s.x, 0, 0};
  Vector3 cy = r * Vector3{0, s.y, 0};
  Vector3 cz = r * Vector3{0, 0, s.z};
  Matrix4 out;
  float v[16] = {cx.x, cx.y, cx.z, 0, cy.x, cy.y, cy.z, 0, cz.x, cz.y, cz.z, 0, t.x, t.y, t.z, 1};
  std::copy(v, v + 16, out.m);
  return out;
}

Matrix4 Matrix4::operator*(const Matrix4& o) const {
  Matrix4 out;
  for (int c = 0; c < 4; ++c)
    for (int r = 0; r < 4; ++r) {
      float sum = 0.f;
      // Row r of this matrix times column c of `o`, so the product applies `o` to a point first.
      for (int k = 0; k < 4; ++k) sum += m[k * 4 + r] * o.m[c * 4 + k];
      out.m[c * 4 + r] = sum;
    }
  return out;
}

Matrix4 Matrix4::InverseAffine() const {
  // Inverse of the upper 3×3 by cofactors, then the translation.
  float a = m[0], b = m[4], c = m[8], d = m[1], e = m[5], f = m[9], g = m[2], h = m[6], i = m[10];
  float A = e * i - f * h, B = -(d * i - f * g), C = d * h - e * g;
  float det = a * A + b * B + c * C;
  Matrix4 out;
  // A matrix that flattens space has no inverse; the result is then the identity `out` starts as.
  if (std::fabs(det) < 1e-12f) return out;
  float inv = 1.f / det;
  float r[9] = {A * inv, -(b * i - c * h) * inv, (b * f - c * e) * inv,
                B * inv, (a * i - c * g) * inv,  -(a * f - c * d) * inv,
                C * inv, -(a * h - b * g) * inv, (a * e - b * d) * inv};
  // r is row-major rows of the inverse.
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col) out.m[col * 4 + row] = r[row * 3 + col];
  Vector3 t{m[12], m[13], m[14]};
  // Undoing p * M + t needs the translation taken through the inverse and negated: scale 2 with
  // offset 10 gives -5.
  Vector3 it = out.MultiplyVector(t);
  out.m[12] = -it.x;
  out.m[13] = -it.y;
  out.m[14] = -it.z;
  return out;
}

}  // namespace kel
