#pragma once
// Turns the label on its object into a frame-rate read-out: every interval it shows the
// average frames per second of game time over that interval, coloured red below 10,
// yellow below 30 and green from there on. A paused game (time scale 0, or a frame with
// no step) counts its frames at 0 and runs its interval down on unscaled time, so it
// reads 0 in red instead of freezing on a division of zero by zero.
#include "engine/behaviour.h"
#include "engine/ref.h"

class dfLabel;

class dfFrameRateDisplay : public engine::Behaviour {
 public:
  // Seconds per measuring interval.
  float UpdateInterval = 0.5f;

  void Start() override;
  void Update() override;

 private:
  float accumulatedRate_ = 0.0f;
  int frameCount_ = 0;
  float timeLeft_ = 0.0f;
  engine::Ref<dfLabel> label_;
};
