#pragma once
// Base of the shapes that ray casts can hit and that touch triggers. A disabled
// collider, or one on an inactive object, is never hit and touches nothing.
#include "engine/component.h"
#include "engine/math/bounds.h"
#include "engine/math/ray.h"
#include "engine/physics/raycast_hit.h"

namespace engine {

class Rigidbody;

class Collider : public Component {
 public:
  bool enabled() const { return enabled_; }
  void set_enabled(bool value) { enabled_ = value; }
  bool isTrigger() const { return isTrigger_; }
  void set_isTrigger(bool value) { isTrigger_ = value; }
  // Enabled and on an active object.
  bool IsLive() const;

  // World-space axis-aligned box around the shape.
  virtual Bounds bounds() const = 0;
  // The nearest hit within maxDistance along the ray, if any.
  virtual bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) = 0;
  // The point of the shape (surface or inside) nearest to `point`; the point itself
  // when it lies inside. Shapes that say nothing better answer for their bounds.
  virtual Vector3 ClosestPoint(const Vector3& point) const;

  // The rigid body on this object or the nearest ancestor, or null.
  Rigidbody* attachedRigidbody() const;

 protected:
  Collider() = default;
  Collider(const Collider&) = default;

 private:
  bool enabled_ = true;
  bool isTrigger_ = false;
};

}  // namespace engine
