/*
 * Each enable starts one coroutine that polls the particles and ends after it has retired the
 * object.
 */
#include "world/effects/particle_auto_destruct.h"

#include "engine/game_object.h"
#include "engine/render/particle_system.h"

void ParticleAutoDestruct::OnEnable() { StartCoroutine(CheckIfAlive()); }

engine::Routine ParticleAutoDestruct::CheckIfAlive() {
  engine::ParticleSystem* system = GetComponent<engine::ParticleSystem>();
  if (system == nullptr) co_return;
  while (true) {
    // Waiting before the first look keeps a system that has not begun to play from being taken for
    // finished.
    co_await engine::WaitForSeconds(kCheckInterval);
    if (system->IsAlive(true)) continue;
    if (onlyDeactivate) {
      gameObject()->SetActive(false);
    } else {
      engine::Object::Destroy(gameObject());
    }
    co_return;
  }
}
