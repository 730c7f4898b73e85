#pragma once
// Where a ray met a collider.
#include "engine/math/vector3.h"

namespace engine {

class Collider;
class GameObject;
class Rigidbody;
class Transform;

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0.0f;
  // Lent for the current call.
  Collider* collider = nullptr;

  // The hit collider's object and transform, and its attached rigid body (null when
  // nothing was hit).
  GameObject* gameObject() const;
  Transform* transform() const;
  Rigidbody* rigidbody() const;
};

}  // namespace engine
