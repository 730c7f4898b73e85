#pragma once
// For animated scene objects: after a random pause, cross-fades the object's animator
// into one fixed state, then waits again, for as long as the object exists.
#include "engine/animator.h"
#include "engine/behaviour.h"
#include "engine/ref.h"
#include "engine/routine.h"

class RandomAnimationTrigger : public engine::Behaviour {
 public:
  void Awake() override;
  void Start() override { StartTriggerRoutine(); }
  engine::Routine TriggerRoutine();

  void set_Animator(engine::Animator* animator) { animator_ = animator; }
  void set_Waits(float shortest, float longest) {
    shortestWait_ = shortest;
    longestWait_ = longest;
  }

 private:
  // Each round ends by starting the next as a routine of its own.
  void StartTriggerRoutine();

  engine::Ref<engine::Animator> animator_;
  float shortestWait_ = 4.0f;
  float longestWait_ = 10.0f;
};
