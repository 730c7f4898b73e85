/*
 * Keeps an Animator running while samples keep coming: OnSampled stamps the frame and enables it,
 * and Update disables it once the stamp is too old.
 */
#include "world/visibility/sampled_toggle.h"

#include "engine/time.h"
#include "world/visibility/visibility_sampler.h"

void SampledToggle::Init() {
  sampler_ = FindSampler();
  target_ = GetComponent<Switched>();
  set_enabled(static_cast<bool>(sampler_));
}

void SampledToggle::Start() {
  if (target_) target_->set_enabled(false);
}

void SampledToggle::OnSampled(const engine::RaycastHit&) {
  lastSampledFrame_ = engine::Time::frameCount();
  if (target_) target_->set_enabled(true);
  hidden_ = false;
}

void SampledToggle::SwitchOff() {
  if (target_) target_->set_enabled(false);
  hidden_ = true;
}

void SampledToggle::Update() {
  framePhase_ = engine::Time::frameCount() % 4;
  // With a timeout of 50 and a sample in frame 100, frame 152 is the first to pass.
  if (framePhase_ == 0 && !hidden_ && sampler_ && engine::Time::frameCount() - lastSampledFrame_ > sampler_->timeoutFrames) {
    SwitchOff();
  }
}
