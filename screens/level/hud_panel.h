#pragma once
// The collection phase's on-screen clock: the seconds left in the collection countdown.
//
// FIXME: first share, the counter the tutorial's timed try reads; the countdown that
// ticks it, the dial, the fill and the cues come with the HUD itself.
#include "engine/behaviour.h"

class HudPanel : public engine::Behaviour {
 public:
  int get_Counter() const { return counter_; }
  void set_Counter(int seconds) { counter_ = seconds; }

 private:
  int counter_ = 0;
};
