/*
 * Gives a box collider its three geometric queries: world bounds, closest point and ray hit. The
 * two queries that take a point or ray carry it into local space, where the box is axis-aligned,
 * solve it there and carry the answer back. The box spans center_ plus and minus half of size_,
 * and the matrices are fetched on each call, so nothing is cached here.
 */
#include "engine/physics/box_collider.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/game_object.h"
#include "engine/math/matrix4x4.h"
#include "engine/transform.h"

namespace engine {

namespace {

bool IsFinite(const Vector3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

Bounds BoxCollider::bounds() const {
  const Matrix4x4 m = transform()->localToWorldMatrix();
  const Vector3 half = size_ * 0.5f;
  Vector3 lo = m.MultiplyPoint(center_ - half);
  Vector3 hi = lo;
  // The low three bits of i pick the side on x, y and z: i = 5 (binary 101) gives +x, -y, +z.
  // Rotation can make any corner the extreme one, so all eight are needed.
  for (int i = 0; i < 8; ++i) {
    const Vector3 corner(center_.x + ((i & 1) ? half.x : -half.x), center_.y + ((i & 2) ? half.y : -half.y),
                         center_.z + ((i & 4) ? half.z : -half.z));
    const Vector3 w = m.MultiplyPoint(corner);
    lo = Vector3::Min(lo, w);
    hi = Vector3::Max(hi, w);
  }
  Bounds result;
  result.SetMinMax(lo, hi);
  return result;
}

Vector3 BoxCollider::ClosestPoint(const Vector3& point) const {
  const Vector3 local = transform()->worldToLocalMatrix().MultiplyPoint(point);
  if (!IsFinite(local)) return transform()->position();
  const Vector3 half = size_ * 0.5f;
  const Vector3 lo = center_ - half;
  const Vector3 hi = center_ + half;
  // A point inside the box comes back unchanged. std::clamp requires lo <= hi, so size_ must not
  // be negative.
  const Vector3 clamped(std::clamp(local.x, lo.x, hi.x), std::clamp(local.y, lo.y, hi.y),
                        std::clamp(local.z, lo.z, hi.z));
  return transform()->localToWorldMatrix().MultiplyPoint(clamped);
}

bool BoxCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
  if (!IsLive()) return false;
  const Matrix4x4 toLocal = transform()->worldToLocalMatrix();
  const Vector3 origin = toLocal.MultiplyPoint(ray.origin());
  const Vector3 direction = toLocal.MultiplyVector(ray.direction());
  // An object scaled to nothing has no inverse: there is no inside to hit.
  if (!IsFinite(origin) || !IsFinite(direction)) return false;
  const Vector3 half = size_ * 0.5f;
  const Vector3 lo = center_ - half;
  const Vector3 hi = center_ + half;

  // Slab test; t is measured along the local direction, which maps back to world points.
  float tMin = 0.0f;
  float tMax = std::numeric_limits<float>::infinity();
  int enterAxis = -1;
  float enterSign = 0.0f;
  for (int axis = 0; axis < 3; ++axis) {
    const float o = origin[axis];
    const float d = direction[axis];
    if (std::fabs(d) < 1e-12f) {
      if (o < lo[axis] || o > hi[axis]) return false;
      continue;
    }
    // With lo -0.5, hi 0.5, origin -3 and d 1, t0 is 2.5, t1 is 3.5 and the ray enters through the
    // negative face. From 3 with d -1 the two swap, hence the positive sign.
    float t0 = (lo[axis] - o) / d;
    float t1 = (hi[axis] - o) / d;
    float sign = -1.0f;
    if (t0 > t1) {
      std::swap(t0, t1);
      sign = 1.0f;
    }
    if (t0 > tMin) {
      tMin = t0;
      enterAxis = axis;
      enterSign = sign;
    }
    tMax = std::min(tMax, t1);
    // Also rejects a box wholly behind the ray: tMax is negative while tMin never drops below 0.
    if (tMin > tMax) return false;
  }
  const Vector3 localPoint = origin + direction * tMin;
  const Matrix4x4 toWorld = transform()->localToWorldMatrix();
  const Vector3 point = toWorld.MultiplyPoint(localPoint);
  const float distance = Vector3::Distance(ray.origin(), point);
  if (!std::isfinite(distance) || distance > maxDistance) return false;
  Vector3 normal(0.0f, 0.0f, 0.0f);
  if (enterAxis >= 0) normal[enterAxis] = enterSign;
  hit.point = point;
  hit.normal = toWorld.MultiplyVector(normal).normalized();
  hit.distance = distance;
  hit.collider = this;
  return true;
}

}  // namespace engine
