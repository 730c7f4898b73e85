#include "engine/render/particle_system.h"

#include "engine/game_object.h"
#include "engine/time.h"

namespace engine {

void ParticleSystem::Play(bool withChildren) {
  // Children on inactive objects do not run: played, a looping one would stay alive
  // while nothing updates it, and its parent with it.
  if (withChildren && gameObject() != nullptr) {
    for (ParticleSystem* system : gameObject()->GetComponentsInChildren<ParticleSystem>(false)) {
      if (system != this) system->Play(false);
    }
  }
  if (!playing_) time_ = 0.0f;
  playing_ = true;
  fading_ = 0.0f;
  ++playCount_;
}

void ParticleSystem::Stop(bool withChildren) {
  if (withChildren && gameObject() != nullptr) {
    for (ParticleSystem* system : gameObject()->GetComponentsInChildren<ParticleSystem>(true)) {
      if (system != this) system->Stop(false);
    }
  }
  if (playing_) fading_ = emissionEnabled_ ? startLifetime_ : 0.0f;
  playing_ = false;
}

bool ParticleSystem::IsAlive(bool withChildren) const {
  if (playing_ || fading_ > 0.0f) return true;
  // A child whose object is inactive shows no particles, whatever it was doing.
  if (withChildren && gameObject() != nullptr) {
    for (ParticleSystem* system : gameObject()->GetComponentsInChildren<ParticleSystem>(false)) {
      if (system != this && system->IsAlive(false)) return true;
    }
  }
  return false;
}

void ParticleSystem::OnEnable() {
  if (playOnAwake_) Play(false);
}

void ParticleSystem::Update() {
  const float dt = Time::deltaTime();
  if (!playing_) {
    fading_ = fading_ > dt ? fading_ - dt : 0.0f;
    return;
  }
  time_ += dt;
  if (time_ < duration_) return;
  if (loop_) {
    while (time_ >= duration_) time_ -= duration_;
    return;
  }
  time_ = duration_;
  playing_ = false;
  fading_ = emissionEnabled_ ? startLifetime_ : 0.0f;
}

}  // namespace engine
