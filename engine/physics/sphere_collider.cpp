/*
 * Places a sphere in the world from its transform and answers bounds, ray and closest-point
 * queries from that world centre and radius, computed afresh on each call.
 */
#include "engine/physics/sphere_collider.h"

#include <algorithm>
#include <cmath>

#include "engine/game_object.h"
#include "engine/transform.h"

namespace engine {

Vector3 SphereCollider::worldCenter() const { return transform()->TransformPoint(center_); }

float SphereCollider::worldRadius() const {
  const Vector3 s = transform()->lossyScale();
  return radius_ * std::max({std::fabs(s.x), std::fabs(s.y), std::fabs(s.z)});
}

Bounds SphereCollider::bounds() const {
  const float r = worldRadius();
  return Bounds(worldCenter(), Vector3(r, r, r) * 2.0f);
}

bool SphereCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
  if (!IsLive()) return false;
  const Vector3 c = worldCenter();
  const float r = worldRadius();
  const Vector3 d = ray.direction();
  const Vector3 oc = ray.origin() - c;
  float t = 0.0f;
  // Solves for the nearer crossing, taking the ray's direction as a unit vector. Head-on from 5
  // away with radius 1: b = -5, disc = 25 - 24 = 1, t = 4. A positive b means the sphere lies
  // behind the origin.
  if (oc.sqrMagnitude() > r * r) {
    const float b = Vector3::Dot(oc, d);
    const float disc = b * b - (oc.sqrMagnitude() - r * r);
    if (b > 0.0f || disc < 0.0f) return false;
    t = -b - std::sqrt(disc);
  }
  if (!std::isfinite(t) || t > maxDistance) return false;
  hit.point = ray.GetPoint(t);
  // At t = 0 the start may be inside, even at the centre, so the normal faces back along the ray.
  hit.normal = t > 0.0f ? (hit.point - c).normalized() : -d;
  hit.distance = t;
  hit.collider = this;
  return true;
}

Vector3 SphereCollider::ClosestPoint(const Vector3& point) const {
  const Vector3 c = worldCenter();
  const float r = worldRadius();
  const Vector3 offset = point - c;
  if (offset.sqrMagnitude() <= r * r) return point;
  return c + offset.normalized() * r;
}

}  // namespace engine
