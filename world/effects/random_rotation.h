#pragma once
// Places its object at a random world rotation when it starts: each Euler angle drawn
// between the matching components of minAngles and maxAngles, x first.
#include "engine/behaviour.h"
#include "engine/math/vector3.h"

class RandomRotation : public engine::Behaviour {
 public:
  engine::Vector3 minAngles{0.0f, 0.0f, 0.0f};
  engine::Vector3 maxAngles{0.0f, 360.0f, 0.0f};

  void Start() override;
};
