/*
 * The loop is a chain of coroutines: each draws a fresh pause, fades if an animator is there, then
 * launches its successor, so a missing animator skips the fade without ending the chain.
 */
#include "framework/random_animation_trigger.h"

#include "engine/game_object.h"
#include "engine/random.h"
#include "framework/framework_names.h"

void RandomAnimationTrigger::Awake() {
  if (animator_.get() == nullptr) animator_ = gameObject()->GetComponent<engine::Animator>();
}

engine::Routine RandomAnimationTrigger::TriggerRoutine() {
  co_await engine::WaitForSeconds(engine::Random::Range(shortestWait_, longestWait_));
  if (engine::Animator* animator = animator_.get()) animator->CrossFade(framework_names::kRandomAnimationState, 0.1f, 0);
  StartTriggerRoutine();
}

void RandomAnimationTrigger::StartTriggerRoutine() { StartCoroutine(TriggerRoutine()); }
