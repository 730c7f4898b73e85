#pragma once
// Holds back the particle systems of its active hierarchy for one frame after each
// enable, then starts them together with emission on (effects that must not show their
// first frame where a pooled copy was last left).
#include <vector>

#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/render/particle_system.h"
#include "engine/routine.h"

class ParticleDelayedPlay : public engine::Behaviour {
 public:
  // Collected when enabled: itself first, then depth first.
  std::vector<engine::Ref<engine::ParticleSystem>> systems;

  void OnEnable() override;

 private:
  engine::Routine DelayedStart();
};
