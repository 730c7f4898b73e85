/*
 * Finds where a ray meets a plane by solving Dot(normal, origin + t * direction) + distance = 0
 * for t, rejecting near-parallel rays before dividing.
 */
#include "engine/math/plane.h"

#include "engine/math/mathf.h"

namespace engine {

bool Plane::Raycast(const Ray& ray, float& enter) const {
  const float along = Vector3::Dot(ray.direction(), normal_);
  const float towards = -Vector3::Dot(ray.origin(), normal_) - distance_;
  if (Mathf::Approximately(along, 0.0f)) {
    enter = 0.0f;
    return false;
  }
  enter = towards / along;
  return enter > 0.0f;
}

}  // namespace engine
