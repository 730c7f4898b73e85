#pragma once
// Slides its object 2 units along x shortly after start, through the tween kit.
#include "engine/behaviour.h"

class NudgeOnStart : public engine::Behaviour {
 public:
  static constexpr float kDistance = 2.0f;
  static constexpr float kDelay = 0.1f;

  void Start() override;
};
