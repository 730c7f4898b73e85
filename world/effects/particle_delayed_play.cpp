/*
 * Emission goes off on enable and comes back from a coroutine one frame later, with the list of
 * systems linking the two.
 */
#include "world/effects/particle_delayed_play.h"

#include "engine/game_object.h"

void ParticleDelayedPlay::OnEnable() {
  systems.clear();
  for (engine::ParticleSystem* system : gameObject()->GetComponentsInChildren<engine::ParticleSystem>()) {
    system->set_emissionEnabled(false);
    systems.emplace_back(system);
  }
  StartCoroutine(DelayedStart());
}

engine::Routine ParticleDelayedPlay::DelayedStart() {
  co_await engine::NextFrame{};
  for (const engine::Ref<engine::ParticleSystem>& ref : systems) {
    // A system destroyed during the wait reads as null and is passed over.
    if (engine::ParticleSystem* system = ref.get()) {
      system->set_emissionEnabled(true);
      system->Play(true);
    }
  }
}
