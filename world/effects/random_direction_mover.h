#pragma once
// Drifts its object along its own axes in a direction drawn when it starts: a random
// unit vector, masked per axis by axisMask, plus offset, at `speed` units a second.
// With useGravity it also drifts by the physics gravity (a constant drift, not a fall).
#include "engine/behaviour.h"
#include "engine/math/vector3.h"

class RandomDirectionMover : public engine::Behaviour {
 public:
  float speed = 30.0f;
  engine::Vector3 offset{0.0f, 0.0f, 0.0f};
  engine::Vector3 axisMask{0.0f, 0.0f, 1.0f};
  bool useGravity = false;
  // Worked out at start.
  engine::Vector3 direction{0.0f, 0.0f, 0.0f};

  void Start() override;
  void Update() override;
};
