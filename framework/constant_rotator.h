#pragma once
// Keeps its object turning about its own axes at a fixed angular speed (degrees per
// second of game time, as Euler angles).
#include "engine/behaviour.h"
#include "engine/math/vector3.h"

class ConstantRotator : public engine::Behaviour {
 public:
  void Update() override;
  void set_RotationSpeed(const engine::Vector3& degreesPerSecond) { rotationSpeed_ = degreesPerSecond; }

 private:
  engine::Vector3 rotationSpeed_{0.0f, 40.0f, 0.0f};
};
