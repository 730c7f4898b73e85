#pragma once
// Gives the rigid body on its object one spin when it starts: rotation unfrozen and
// `torque` applied once as a continuous force.
#include "engine/behaviour.h"
#include "engine/math/vector3.h"
#include "engine/ref.h"

namespace engine {
class Rigidbody;
}

class RigidbodySpinner : public engine::Behaviour {
 public:
  engine::Vector3 torque{0.0f, 0.0f, 0.0f};

  void Start() override;

 private:
  engine::Ref<engine::Rigidbody> body_;
};
