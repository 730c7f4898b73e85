#pragma once
// Swings its object a quarter turn about x, after a short delay, through the tween kit.
// Scene data or another object starts it by calling Play (also by name).
#include "engine/behaviour.h"

class QuarterTurnRotator : public engine::Behaviour {
 public:
  // Seconds before the turn begins, and its amount in whole turns.
  static constexpr double kDelay = 0.4;
  static constexpr double kTurns = 0.25;

  // Returns at once; the kit runs and ends the turn by itself.
  void Play();
};
