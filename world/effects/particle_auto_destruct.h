#pragma once
// Tidies an effect away once its particles are gone: from each enable it looks at the
// particle system on its object every half second and, when the system and its
// children are no longer alive, removes its object (or, for pooled copies, only
// deactivates it so the pool can hand it out again).
#include "engine/behaviour.h"
#include "engine/routine.h"

class ParticleAutoDestruct : public engine::Behaviour {
 public:
  // Seconds of game time between two looks.
  static constexpr float kCheckInterval = 0.5f;

  // The prefab pool sets it on its copies.
  bool onlyDeactivate = false;

  void OnEnable() override;

 private:
  engine::Routine CheckIfAlive();
};
