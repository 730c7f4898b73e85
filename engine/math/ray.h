#pragma once
// Half-line from origin along a unit direction.
#include "engine/math/vector3.h"

namespace engine {

class Ray {
 public:
  constexpr Ray() = default;
  // direction is normalized; a (nearly) zero direction stays zero.
  Ray(const Vector3& origin, const Vector3& direction) : origin_(origin), direction_(direction.normalized()) {}

  constexpr Vector3 origin() const { return origin_; }
  constexpr void set_origin(const Vector3& origin) { origin_ = origin; }
  constexpr Vector3 direction() const { return direction_; }
  void set_direction(const Vector3& direction) { direction_ = direction.normalized(); }

  // The point `distance` units along the ray.
  constexpr Vector3 GetPoint(float distance) const { return origin_ + direction_ * distance; }

 private:
  Vector3 origin_;
  Vector3 direction_;
};

}  // namespace engine
