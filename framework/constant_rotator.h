#pragma once
// Keeps its object turning at a fixed angular speed (degrees per second of game time,
// as Euler angles), about its own axes unless scene data asks for the world's.
#include "engine/behaviour.h"
#include "engine/math/vector3.h"
#include "engine/transform.h"

class ConstantRotator : public engine::Behaviour {
 public:
  void Update() override;
  void set_RotationSpeed(const engine::Vector3& degreesPerSecond) { rotationSpeed_ = degreesPerSecond; }
  engine::Space get_Space() const { return space_; }
  void set_Space(engine::Space space) { space_ = space; }

 private:
  engine::Vector3 rotationSpeed_{0.0f, 40.0f, 0.0f};
  engine::Space space_ = engine::Space::Self;
};
