#pragma once
// Circles its object around a target about the world up axis, `speed` degrees a second,
// while the shared Rotating switch is on (the effect showcase pauses every orbit at once).
#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/transform.h"

class OrbitRotator : public engine::Behaviour {
 public:
  // On when the program starts (and after a player's teardown); kept across scenes.
  static bool Rotating;

  float speed = 30.0f;
  engine::Ref<engine::Transform> target;

  void Update() override;
};
