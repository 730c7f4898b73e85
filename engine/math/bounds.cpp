#include "engine/math/bounds.h"

#include <cmath>
#include <utility>

#include "engine/math/mathf.h"

namespace engine {

bool Bounds::IntersectRay(const Ray& ray, float& distance) const {
  // Slab test: the ray is inside the box between the largest entry and the smallest
  // exit over the three axes.
  const Vector3 lo = min();
  const Vector3 hi = max();
  const Vector3 origin = ray.origin();
  const Vector3 direction = ray.direction();
  float enter = Mathf::NegativeInfinity;
  float exit = Mathf::Infinity;
  for (int axis = 0; axis < 3; ++axis) {
    const float o = origin[axis];
    const float d = direction[axis];
    if (d == 0.0f) {
      // Parallel to this slab: either always inside it or never.
      if (o < lo[axis] || o > hi[axis]) {
        distance = 0.0f;
        return false;
      }
      continue;
    }
    float t0 = (lo[axis] - o) / d;
    float t1 = (hi[axis] - o) / d;
    if (t0 > t1) std::swap(t0, t1);
    enter = Mathf::Max(enter, t0);
    exit = Mathf::Min(exit, t1);
  }
  if (enter > exit || exit < 0.0f) {
    distance = 0.0f;
    return false;
  }
  // A zero direction never reaches here unless the origin is inside; enter stays -inf.
  distance = std::isfinite(enter) ? enter : 0.0f;
  return true;
}

}  // namespace engine
