/*
 * Carries out a behaviour's own requests: it stores the flag or checks the state here, then leaves
 * the callbacks and pass lists to BehaviourRegistry and the routines to CoroutineScheduler.
 * Callbacks can destroy the behaviour that is running them, so the destroy path checks that it is
 * still alive after each one.
 */
#include "engine/behaviour.h"

#include "engine/behaviour_registry.h"
#include "engine/coroutine_scheduler.h"
#include "engine/debug.h"
#include "engine/game_object.h"

namespace engine {

Behaviour::~Behaviour() {
  // Normally OnDisable/OnDestroy already did this; a behaviour freed with its owner
  // without them (teardown paths) must still leave no trace in the schedules.
  BehaviourRegistry::Forget(*this);
  SetUpdateOnTransformChange(false);
  if (coroutineCount_ > 0) CoroutineScheduler::StopAll(*this);
}

void Behaviour::set_enabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  GameObject* owner = gameObject();
  // Before Awake only the flag is stored; BehaviourRegistry::Wake reads it later and decides
  // whether to enable.
  if (owner == nullptr || !awoken_ || isBeingDestroyed() || isDestroyed()) return;
  if (value) {
    if (owner->activeInHierarchy()) BehaviourRegistry::Enable(*this);
  } else {
    BehaviourRegistry::Disable(*this);
  }
}

// The registry sets live_ just before calling OnEnable and clears it just before OnDisable, so
// this is already true inside OnEnable and false inside OnDisable.
bool Behaviour::isActiveAndEnabled() const { return live_; }

void Behaviour::SetInUpdatePass(bool value) {
  if (inUpdatePass_ == value) return;
  inUpdatePass_ = value;
  // While the behaviour is not live this lists nothing; the stored flag takes effect when it is
  // next enabled.
  BehaviourRegistry::RefreshPasses(*this);
}

void Behaviour::SetInLateUpdatePass(bool value) {
  if (inLateUpdatePass_ == value) return;
  inLateUpdatePass_ = value;
  BehaviourRegistry::RefreshPasses(*this);
}

void Behaviour::SetUpdateOnTransformChange(bool value) {
  if (followsTransform_ == value) return;
  GameObject* owner = gameObject();
  if (owner == nullptr) return;
  followsTransform_ = value;
  // The owner counts its followers, so the early return for an unchanged value also keeps one
  // behaviour from being counted twice.
  owner->transformFollowers_ += value ? 1 : -1;
}

Coroutine Behaviour::StartCoroutine(Routine routine) {
  GameObject* owner = gameObject();
  // The enabled flag is not tested: a disabled behaviour on an active object can still start
  // routines.
  if (owner == nullptr || isDestroyed() || !owner->activeInHierarchy()) {
    Debug::LogError("Coroutine couldn't be started because the game object '" +
                    (owner != nullptr ? owner->name() : std::string()) + "' is inactive");
    return {};
  }
  return CoroutineScheduler::Start(*this, std::move(routine));
}

void Behaviour::StopCoroutine(const Coroutine& coroutine) { CoroutineScheduler::Stop(coroutine); }

void Behaviour::StopAllCoroutines() {
  if (coroutineCount_ > 0) CoroutineScheduler::StopAll(*this);
}

void Behaviour::DestroyObject() {
  if (!BeginDestroy()) return;
  Ref<Behaviour> alive(this);
  BehaviourRegistry::Disable(*this);
  // OnDisable may have destroyed the game object and this behaviour with it; that
  // destroy already stopped the routines.
  if (!alive) return;
  StopAllCoroutines();
  if (awoken_) BehaviourRegistry::Call(alive, "OnDestroy", [this] { OnDestroy(); });
  if (alive) FinishComponentDestroy();
}


}  // namespace engine
