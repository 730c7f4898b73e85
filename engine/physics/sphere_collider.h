#pragma once
// A sphere in the object's local space (center and radius), placed by its transform;
// the radius grows with the largest axis of the object's scale.
#include "engine/math/vector3.h"
#include "engine/physics/collider.h"

namespace engine {

class SphereCollider final : public Collider {
 public:
  SphereCollider() = default;
  SphereCollider(const SphereCollider&) = default;

  Vector3 center() const { return center_; }
  void set_center(const Vector3& value) { center_ = value; }
  float radius() const { return radius_; }
  void set_radius(float value) { radius_ = value; }

  // World centre and radius.
  Vector3 worldCenter() const;
  float worldRadius() const;

  Bounds bounds() const override;
  // A ray starting inside the sphere hits at its origin.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) override;
  Vector3 ClosestPoint(const Vector3& point) const override;

 private:
  Vector3 center_{0.0f, 0.0f, 0.0f};
  float radius_ = 0.5f;
};

}  // namespace engine
