#pragma once
// Where a ray met a collider.
#include "engine/math/vector3.h"

namespace engine {

class Collider;

struct RaycastHit {
  Vector3 point;
  Vector3 normal;
  float distance = 0.0f;
  // Lent for the current call.
  Collider* collider = nullptr;
};

}  // namespace engine
