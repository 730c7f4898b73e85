/*
 * Creates rotations from angles, axes or directions, reads them back as angles, and blends between
 * them. Much of the trigonometry runs in double and is rounded to float at the end. LookRotation
 * builds an orthonormal basis for FromBasis and falls back on FromToRotation when its up vector is
 * no help, which in turn uses AngleAxis for half turns. The blends end in normalized(), and
 * RotateTowards is a SlerpUnclamped whose fraction comes from Angle.
 */
#include "engine/math/quaternion.h"

#include <cmath>

#include "engine/math/mathf.h"

namespace engine {

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;
constexpr double kRadToDeg = 180.0 / 3.14159265358979323846;

// Degrees into 0..360, never 360 itself after rounding to float.
float WrapDegrees(double degrees) {
  // fmod keeps the sign of its input, so -90 stays -90 here and becomes 270 in the next step.
  double wrapped = std::fmod(degrees, 360.0);
  if (wrapped < 0.0) wrapped += 360.0;
  const float result = static_cast<float>(wrapped);
  // A tiny negative angle becomes just under 360 in double and can round up to 360 as a float.
  if (result >= 360.0f || result == 0.0f) return 0.0f;  // also turns -0 into 0
  return result;
}

// Rotation matrix with columns right, up, forward (orthonormal) to quaternion.
Quaternion FromBasis(const Vector3& r, const Vector3& u, const Vector3& f) {
  const double m00 = r.x, m10 = r.y, m20 = r.z;
  const double m01 = u.x, m11 = u.y, m21 = u.z;
  const double m02 = f.x, m12 = f.y, m22 = f.z;
  const double trace = m00 + m11 + m22;
  double x, y, z, w;
  // The branches keep s, four times the component being solved for, at 2 or more, so the divisions
  // stay accurate. A half turn about y has diagonal -1, 1, -1 and trace -1; the third branch gets
  // s = 4 and y = 1.
  if (trace > 0.0) {
    const double s = std::sqrt(trace + 1.0) * 2.0;
    w = 0.25 * s;
    x = (m21 - m12) / s;
    y = (m02 - m20) / s;
    z = (m10 - m01) / s;
  } else if (m00 > m11 && m00 > m22) {
    const double s = std::sqrt(1.0 + m00 - m11 - m22) * 2.0;
    w = (m21 - m12) / s;
    x = 0.25 * s;
    y = (m01 + m10) / s;
    z = (m02 + m20) / s;
  } else if (m11 > m22) {
    const double s = std::sqrt(1.0 + m11 - m00 - m22) * 2.0;
    w = (m02 - m20) / s;
    x = (m01 + m10) / s;
    y = 0.25 * s;
    z = (m12 + m21) / s;
  } else {
    const double s = std::sqrt(1.0 + m22 - m00 - m11) * 2.0;
    w = (m10 - m01) / s;
    x = (m02 + m20) / s;
    y = (m12 + m21) / s;
    z = 0.25 * s;
  }
  return Quaternion(static_cast<float>(x), static_cast<float>(y), static_cast<float>(z), static_cast<float>(w))
      .normalized();
}

}  // namespace

Quaternion Quaternion::normalized() const {
  const float length = std::sqrt(Dot(*this, *this));
  // Too short to carry a direction, so it becomes the identity instead of being divided by almost
  // nothing.
  if (length < Mathf::Epsilon) return identity;
  return {x / length, y / length, z / length, w / length};
}

Vector3 Quaternion::eulerAngles() const {
  const double length = std::sqrt(double(x) * x + double(y) * y + double(z) * z + double(w) * w);
  if (length == 0.0) return Vector3::zero;
  const double qx = x / length, qy = y / length, qz = z / length, qw = w / length;
  // Elements of the rotation matrix R = Ry * Rx * Rz that isolate each angle.
  const double m12 = 2.0 * (qy * qz - qw * qx);  // -sin(x)
  // Rounding can push the value just past 1, where asin would return NaN.
  const double sinX = std::fmax(-1.0, std::fmin(1.0, -m12));
  const double ex = std::asin(sinX);
  double ey, ez;
  if (std::fabs(sinX) < 0.9999999) {
    // Both arguments carry a factor cos(x), which cancels in atan2 but vanishes near 90 degrees up
    // or down, hence the other branch.
    ey = std::atan2(2.0 * (qx * qz + qw * qy), 1.0 - 2.0 * (qx * qx + qy * qy));  // m02, m22
    ez = std::atan2(2.0 * (qx * qy + qw * qz), 1.0 - 2.0 * (qx * qx + qz * qz));  // m10, m11
  } else {
    // Looking straight up or down: y and z turn about the same axis, so put it all in y.
    ey = std::atan2(-2.0 * (qx * qz - qw * qy), 1.0 - 2.0 * (qy * qy + qz * qz));  // -m20, m00
    ez = 0.0;
  }
  return {WrapDegrees(ex * kRadToDeg), WrapDegrees(ey * kRadToDeg), WrapDegrees(ez * kRadToDeg)};
}

void Quaternion::ToAngleAxis(float& angle, Vector3& axis) const {
  const Quaternion q = normalized();
  const double qw = std::fmax(-1.0, std::fmin(1.0, double(q.w)));
  // The range is 0 to 360, not 180: a w of -0.5 gives 240 degrees.
  angle = static_cast<float>(2.0 * std::acos(qw) * kRadToDeg);
  const double s = std::sqrt(1.0 - qw * qw);
  // s is the sine of the half angle; near zero there is no axis to recover, so a fixed unit vector
  // is returned.
  if (s < 1e-6) {
    axis = Vector3::right;
  } else {
    axis = Vector3(static_cast<float>(q.x / s), static_cast<float>(q.y / s), static_cast<float>(q.z / s));
  }
}

Quaternion Quaternion::Euler(float ex, float ey, float ez) {
  const double hx = ex * kDegToRad * 0.5, hy = ey * kDegToRad * 0.5, hz = ez * kDegToRad * 0.5;
  const double sx = std::sin(hx), cx = std::cos(hx);
  const double sy = std::sin(hy), cy = std::cos(hy);
  const double sz = std::sin(hz), cz = std::cos(hz);
  // (rotation about y) * (about x), then * (about z): z applies first.
  const double ax = cy * sx, ay = sy * cx, az = -sy * sx, aw = cy * cx;
  // This is the order eulerAngles undoes. For y = 90 alone, ay and aw are about 0.7071 and the
  // result is (0, 0.7071, 0, 0.7071).
  return {static_cast<float>(ax * cz + ay * sz), static_cast<float>(ay * cz - ax * sz),
          static_cast<float>(aw * sz + az * cz), static_cast<float>(aw * cz - az * sz)};
}

Quaternion Quaternion::AngleAxis(float angle, const Vector3& axis) {
  const double length = std::sqrt(double(axis.x) * axis.x + double(axis.y) * axis.y + double(axis.z) * axis.z);
  if (length < 1e-12) return identity;
  const double half = angle * kDegToRad * 0.5;
  // Dividing by the length here normalizes the axis in the same step, so callers may pass one of
  // any usable length.
  const double s = std::sin(half) / length;
  return {static_cast<float>(axis.x * s), static_cast<float>(axis.y * s), static_cast<float>(axis.z * s),
          static_cast<float>(std::cos(half))};
}

Quaternion Quaternion::LookRotation(const Vector3& forward, const Vector3& upwards) {
  const Vector3 f = forward.normalized();
  if (f.sqrMagnitude() == 0.0f) return identity;
  Vector3 r = Vector3::Cross(upwards, f);
  // upwards is zero or parallel to forward, so roll is undefined; the shortest turn from +z is
  // used.
  if (r.sqrMagnitude() < 1e-12f) return FromToRotation(Vector3::forward, f);
  r.Normalize();
  // Rebuilt from two perpendicular unit vectors, so it needs no normalizing. upwards is thus only
  // a hint, while forward is kept exactly.
  const Vector3 u = Vector3::Cross(f, r);
  return FromBasis(r, u, f);
}

Quaternion Quaternion::FromToRotation(const Vector3& from, const Vector3& to) {
  const Vector3 a = from.normalized();
  const Vector3 b = to.normalized();
  if (a.sqrMagnitude() == 0.0f || b.sqrMagnitude() == 0.0f) return identity;
  const float d = Vector3::Dot(a, b);
  if (d >= 1.0f - 1e-6f) return identity;
  if (d <= -1.0f + 1e-6f) {
    // Opposite directions: half a turn about any axis perpendicular to both.
    Vector3 axis = Vector3::Cross(Vector3::right, a);
    // The first cross product vanishes when a lies along the x axis, so y is tried. AngleAxis
    // normalizes the axis.
    if (axis.sqrMagnitude() < 1e-6f) axis = Vector3::Cross(Vector3::up, a);
    return AngleAxis(180.0f, axis);
  }
  const Vector3 c = Vector3::Cross(a, b);
  // s is twice the cosine of the half angle, so c / s has the length of its sine. At 90 degrees d
  // is 0, s is about 1.414 and w about 0.7071.
  const float s = std::sqrt((1.0f + d) * 2.0f);
  return Quaternion(c.x / s, c.y / s, c.z / s, s * 0.5f).normalized();
}

Quaternion Quaternion::Inverse(const Quaternion& rotation) {
  const float sqr = Dot(rotation, rotation);
  // Dividing by the squared length also inverts non-unit quaternions: (0, 0, 0, 2) gives w = 0.5.
  // Zero has no inverse and comes back unchanged.
  if (sqr == 0.0f) return rotation;
  return {-rotation.x / sqr, -rotation.y / sqr, -rotation.z / sqr, rotation.w / sqr};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  // The absolute value treats q and -q as one rotation, keeping the result within 180 degrees; the
  // cap keeps acos in range.
  const float dot = Mathf::Min(Mathf::Abs(Dot(a, b)), 1.0f);
  if (dot > 1.0f - kEpsilon) return 0.0f;
  return std::acos(dot) * 2.0f * Mathf::Rad2Deg;
}

Quaternion Quaternion::Slerp(const Quaternion& a, const Quaternion& b, float t) {
  return SlerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::SlerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  double cosine = double(a.x) * b.x + double(a.y) * b.y + double(a.z) * b.z + double(a.w) * b.w;
  // q and -q are the same rotation; take the end that gives the short arc.
  const double sign = cosine < 0.0 ? -1.0 : 1.0;
  cosine *= sign;
  double wa, wb;
  if (cosine > 0.9999) {
    // Nearly the same rotation: sin(theta) is too small to divide by.
    wa = 1.0 - t;
    wb = t;
  } else {
    const double theta = std::acos(std::fmin(cosine, 1.0));
    const double sinTheta = std::sin(theta);
    wa = std::sin((1.0 - t) * theta) / sinTheta;
    wb = std::sin(t * theta) / sinTheta;
  }
  // Applies the sign to b's weight, which has the effect of negating b.
  wb *= sign;
  return Quaternion(static_cast<float>(wa * a.x + wb * b.x), static_cast<float>(wa * a.y + wb * b.y),
                    static_cast<float>(wa * a.z + wb * b.z), static_cast<float>(wa * a.w + wb * b.w))
      .normalized();
}

Quaternion Quaternion::Lerp(const Quaternion& a, const Quaternion& b, float t) {
  return LerpUnclamped(a, b, Mathf::Clamp01(t));
}

Quaternion Quaternion::LerpUnclamped(const Quaternion& a, const Quaternion& b, float t) {
  const float sign = Dot(a, b) < 0.0f ? -1.0f : 1.0f;
  // Blends along the straight chord and normalizes afterwards, so the turning speed varies
  // slightly with t.
  const float wa = 1.0f - t;
  const float wb = t * sign;
  return Quaternion(wa * a.x + wb * b.x, wa * a.y + wb * b.y, wa * a.z + wb * b.z, wa * a.w + wb * b.w).normalized();
}

Quaternion Quaternion::RotateTowards(const Quaternion& from, const Quaternion& to, float maxDegreesDelta) {
  const float angle = Angle(from, to);
  // Also keeps the division below from dividing by zero.
  if (angle == 0.0f) return to;
  // With 90 degrees to go and a limit of 30, t is 1/3. The cap prevents overshoot; a negative
  // limit gives a negative t and turns away from the target.
  return SlerpUnclamped(from, to, Mathf::Min(1.0f, maxDegreesDelta / angle));
}

}  // namespace engine
