#pragma once
// A box in the object's local space (center and size), placed by its transform.
#include "engine/math/vector3.h"
#include "engine/physics/collider.h"

namespace engine {

class BoxCollider final : public Collider {
 public:
  BoxCollider() = default;
  BoxCollider(const BoxCollider&) = default;

  Vector3 center() const { return center_; }
  void set_center(const Vector3& value) { center_ = value; }
  Vector3 size() const { return size_; }
  void set_size(const Vector3& value) { size_ = value; }

  Bounds bounds() const override;
  // Tested in the box's local space, so rotated and scaled boxes hit where they are
  // drawn. A ray starting inside the box hits at its origin.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) override;
  Vector3 ClosestPoint(const Vector3& point) const override;

 private:
  Vector3 center_{0.0f, 0.0f, 0.0f};
  Vector3 size_{1.0f, 1.0f, 1.0f};
};

}  // namespace engine
