#pragma once
// Keeps its object's animator (the behaviour type the visibility scheme switches) off
// until the object is sampled, and switches it off again after the timeout, with no
// re-check.
#include "engine/animator.h"
#include "engine/ref.h"
#include "world/visibility/sampled_behaviour.h"
#include "world/visibility/visibility_sampler.h"

class SampledToggle : public SampledBehaviour {
 public:
  using Switched = engine::Animator;

  void Awake() override { Init(); }
  void Init() override;
  void Start() override;
  void Update() override;
  void OnSampled(const engine::RaycastHit& hit) override;
  void SwitchOff();

  bool get_hidden() const { return hidden_; }
  Switched* get_target() const { return target_.get(); }

 private:
  engine::Ref<VisibilitySampler> sampler_;
  bool hidden_ = false;
  int lastSampledFrame_ = 0;
  int framePhase_ = 0;
  engine::Ref<Switched> target_;
};
