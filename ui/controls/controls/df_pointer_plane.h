#pragma once
// Where a pointer ray meets a plane, for the handles that drag in world space. A ray
// along the plane yields a distance of 0, so the point is the ray's origin.
#include "engine/math/plane.h"
#include "engine/math/ray.h"
#include "engine/math/vector3.h"

inline engine::Vector3 dfPointOnPlane(const engine::Plane& plane, const engine::Ray& ray) {
  float distance = 0.0f;
  plane.Raycast(ray, distance);
  return ray.origin() + ray.direction() * distance;
}
