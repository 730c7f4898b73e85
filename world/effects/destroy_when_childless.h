#pragma once
// Removes a holder object once all its children have gone (an effect group whose parts
// tidy themselves away).
#include "engine/behaviour.h"

class DestroyWhenChildless : public engine::Behaviour {
 public:
  void Update() override;
};
